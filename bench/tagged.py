"""The tagged forms: reading and writing 100,000 gateway messages through the
fixture's JSON (bench/tagged/, the derive against a direct and a general
reader written by hand), and what the generated code costs `cargo check`
for an enum of 10 and of 100 variants beside the same impls written out.

`python3 bench/tagged.py [SRC]` runs it alone; bench.py runs it as the
section `tagged` (BENCH_ONLY=tagged bench/run.sh).
"""
import json
import os
import random
import subprocess
import sys
from pathlib import Path

import crates
from harness import cargo_env, log, median, run, timed

BENCH = Path(__file__).resolve().parent
OUT = BENCH / "out"

SIZES = (10, 100)
FORMS = ("adjacent", "internal")


def runtime(src, rounds):
    """{figure: ns per message} from the runtime benchmark, built from `src`."""
    target = OUT / "tagged-target"
    env = cargo_env(CARGO_TARGET_DIR=str(target))
    run(["cargo", "build", "--offline", "--release", "--quiet"], cwd=src / "bench" / "tagged",
        env=env)
    out = run([str(target / "release" / "bench_tagged"), str(rounds)])
    return {name: float(value) for name, value in (line.split() for line in out.splitlines())}


def tagged_enum(name, form, variants):
    """A tagged enum (no derive attribute): struct variants with a field of
    their own and a shared one; in the adjacent form, newtype and tuple
    variants too; every fourth a unit variant."""
    attr = 'tag = "op", content = "d"' if form == "adjacent" else 'tag = "type"'
    lines = ["#[repr(u16)]", f"#[quarn({attr})]", f"pub enum {name} {{"]
    for i in range(variants):
        kind = i % 4 if form == "adjacent" else (0, 0, 0, 3)[i % 4]
        value = f" = {i}" if i % 5 == 0 else ""
        if kind == 0:
            lines.append(f"    V{i} {{ id: u64, name{i}: String }}{value},")
        elif kind == 1:
            lines.append(f"    V{i}(Option<u32>){value},")
        elif kind == 2:
            lines.append(f"    V{i}(u8, String){value},")
        else:
            lines.append(f"    V{i}{value},")
    lines.append("}")
    return "\n".join(lines) + "\n"


def expand(tool, item, derive):
    result = subprocess.run([str(tool), "--derive", derive, "-"], input=item, text=True,
                            capture_output=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit("bench: quarn-repr-expand rejected a tagged enum")
    return result.stdout


def check_crates(tool, src, scratch):
    """{(form, size, kind): crate dir}: kind "derive" derives both macros,
    "written" holds the enum and the impls quarn-repr-expand prints."""
    quarn = f'quarn = {{ path = {crates.toml_path(src / "tests" / "fixtures" / "quarn")} }}'
    repr_dep = f"quarn_repr = {{ path = {crates.toml_path(src)}, features = [\"tagged\"] }}"
    dirs = {}
    for form in FORMS:
        for size in SIZES:
            item = tagged_enum("Message", form, size)
            derived = ("#![allow(dead_code)]\nuse quarn_repr::{Deserialize_repr, Serialize_repr};\n"
                       "\n#[derive(Serialize_repr, Deserialize_repr)]\n" + item)
            plain = "\n".join(l for l in item.splitlines() if not l.startswith("#[quarn(")) + "\n"
            written = ("#![allow(dead_code)]\n\n" + plain + "\n" + expand(tool, item, "serialize")
                       + "\n" + expand(tool, item, "deserialize"))
            for kind, text, deps in (("derive", derived, [quarn, repr_dep]),
                                     ("written", written, [quarn])):
                d = scratch / f"{form}-{size}-{kind}"
                crates.write(d / "Cargo.toml", crates.package("user", deps))
                crates.write(d / "src" / "lib.rs", text)
                dirs[(form, size, kind)] = d
    return dirs


def checks(tool, src, rounds):
    """{(form, size, kind): median rustc wall seconds of `cargo check`}."""
    scratch = OUT / "tagged-check"
    dirs = check_crates(tool, src, scratch)
    log_file = scratch / "rustc.log"
    env = cargo_env(CARGO_TARGET_DIR=str(scratch / "target"), CARGO_INCREMENTAL="0",
                    RUSTC_WORKSPACE_WRAPPER=str(BENCH / "rustc_timer.py"),
                    BENCH_RUSTC_LOG=str(log_file))
    for d in dirs.values():  # dependencies first, and a first check
        run(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
    samples = {key: [] for key in dirs}
    order = random.Random(7)
    for _ in range(rounds):
        keys = list(dirs)
        order.shuffle(keys)
        for key in keys:
            d = dirs[key]
            os.utime(d / "src" / "lib.rs")
            log_file.unlink(missing_ok=True)
            timed(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
            entry = json.loads(log_file.read_text().splitlines()[-1])
            samples[key].append(entry["wall"])
    return {key: median(v) for key, v in samples.items()}


def rows(tool, src, quick=False):
    log("tagged: 100,000 gateway messages through quarn::json")
    ns = runtime(src, 3 if quick else 11)
    out = []
    for kinds, label in (("all", "all five kinds"), ("four", "no newtype")):
        d, g = ns[f"read-first-{kinds}-derive"], ns[f"read-first-{kinds}-general"]
        ratio = ns[f"ratio:read-first-{kinds}-derive:read-first-{kinds}-direct"]
        out.append((f"tagged read, tag first ({label}), ns/message",
                    f"derive {d:.0f}, direct {ns[f'read-first-{kinds}-direct']:.0f} "
                    f"(derive/direct round by round {ratio:.3f}), general {g:.0f}",
                    "≤ direct, < general",
                    "**met**" if ratio <= 1.02 and d < g else "**missed**"))
    d, g = ns["read-last-all-derive"], ns["read-last-all-general"]
    out.append(("tagged read, tag last (all five kinds, content held), ns/message",
                f"derive {d:.0f}, general {g:.0f}", "< general",
                "**met**" if d < g else "**missed**"))
    d, g = ns["read-last-four-derive"], ns["read-last-four-general"]
    out.append(("tagged read, tag last (no newtype), ns/message",
                f"derive {d:.0f} (held), without the newtype variant "
                f"{ns['read-last-four-slots']:.0f} (slots; held/slots round by round "
                f"{ns['ratio:read-last-four-derive:read-last-four-slots']:.3f}), general {g:.0f}",
                "< general",
                "**met**" if d < g else "**missed**"))
    out.append(("tagged write (all five kinds), ns/message", f"{ns['write-all-derive']:.0f}",
                "", ""))
    log("tagged: cargo check of tagged enums, derived and written out")
    cost = checks(tool, src, 2 if quick else 7)
    for form in FORMS:
        for size in SIZES:
            derive, written = cost[(form, size, "derive")], cost[(form, size, "written")]
            out.append((f"tagged check, {form}, 1 enum x {size} variants",
                        f"derive {derive:.2f} s, written out {written:.2f} s "
                        f"({derive / written:.2f}x)", "", ""))
    return out


if __name__ == "__main__":
    source = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else BENCH.parent
    tool = OUT / "build" / "quarn-repr-expand"
    if not tool.exists():
        tool = BENCH.parent / "build" / "quarn-repr-expand"
    for row in rows(tool, source, quick=os.environ.get("BENCH_QUICK") == "1"):
        print(" | ".join(row))
