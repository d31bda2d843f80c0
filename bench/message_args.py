#!/usr/bin/env python3
"""What the mismatch message's arguments cost a user's `cargo check`.

Without a fallback, the `Deserialize_repr` impl of an enum of n variants ends
in an arm that reports an unknown value by `format_args!` with one argument
per accepted value; from 65,535 variants on it passes one argument instead, a
local `Display` type that writes the values from a constant slice. The
message text is the same. This writes both impls out as Rust source, so both
forms can be had at every size, and times `cargo check` of a `u32` enum:
alone, with the per-variant impl, and with the one-argument impl.

The checks run as a user's edit loop runs them: dev profile, incremental on,
each after an edit to the crate's one file. Two edits are timed: renaming the
enum's last variant (the derive's output changes, so its impl is checked
again) and changing a function elsewhere in the crate (the impl's checking is
reused; the parse and the expansion of `format_args!` are not). Every check
goes through bench/rustc_timer.py, which gives rustc's own wall time and peak
memory. The forms run in a fresh order each round; the table gives medians
and the spread of the rounds' paired differences.

Measured with rustc 1.95 on 15 shared cores, after an edit of the enum: the
two forms cost the same up to 100 variants (within 0.02 s); from 200 the
per-variant form costs measurably more (+0.07 s, +33 %), at 1,000 +0.43 s
(+67 %), at 10,000 +15.6 s (+175 %), at 30,000 +171 s (+208 %).

With a quarn-repr-expand binary (`--tool`, as bench/run.sh passes it) the
written impls are first compared token for token with the tool's, at a small
size for the per-variant form and at 65,535 variants for the other.

  python3 bench/message_args.py [--sizes 10,100,1000] [--rounds 5]
                                [--tool PATH] [--root REPO]
"""
import argparse
import fcntl
import json
import os
import random
import re
import subprocess
import sys
from pathlib import Path

import crates
from harness import cargo_env, log, median, run

BENCH = Path(__file__).resolve().parent
OUT = BENCH / "out"

FORMS = ("alone", "per-variant", "one-arg")
EDITS = ("enum", "elsewhere")
SIZES = (10, 30, 100, 300, 1_000, 3_000, 10_000, 30_000)
QUICK_SIZES = (10, 100, 1_000)
# Past 10,000 variants one per-variant check takes most of a minute or more.
BIG = 10_000


def variant_names(n, last):
    """`V0` .. `V{n-2}`, then the last one with the prefix `last`: renaming
    it is the edit that changes the enum."""
    return [f"V{i}" for i in range(n - 1)] + [f"{last}{n - 1}"]


def enum_text(names):
    return "#[repr(u32)]\npub enum E {\n" + "".join(f"    {v},\n" for v in names) + "}\n"


# The arm after the variants' arms, one argument per accepted value.
PER_VARIANT_ARM = """\
            __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
                "{message}",
                __other{arguments}
            ))),
"""

# The same message through one argument: the form of 65,535+ variants.
ONE_ARG_ARM = """\
            __other => {{
                const __ACCEPTED: &[u32] = &[{values}];
                struct __Accepted;
                impl core::fmt::Display for __Accepted {{
                    fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {{
                        let mut __separator = "";
                        for __accepted in __ACCEPTED {{
                            __f.write_str(__separator)?;
                            __separator = ", ";
                            core::fmt::Display::fmt(__accepted, __f)?;
                        }}
                        core::result::Result::Ok(())
                    }}
                }}
                core::result::Result::Err(quarn::de::Error::custom(format_args!(
                    "invalid value: {{}}, expected one of: {{}}",
                    __other,
                    __Accepted
                )))
            }},
"""

IMPL = """\
impl<'de> quarn::Deserialize<'de> for E {{
    #[allow(clippy::use_self)]
    fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
    where
        D: quarn::Deserializer<'de>,
    {{
        struct discriminant;
        #[allow(non_upper_case_globals)]
        impl discriminant {{
{consts}        }}
        match <u32 as quarn::Deserialize>::deserialize(__deserializer)? {{
{arms}{mismatch}        }}
    }}
}}
"""


def impl_text(names, form):
    """The `Deserialize_repr` impl of `enum_text(names)` (three or more
    variants, no fallback) in the given form."""
    if len(names) < 3:
        raise ValueError("the message with a list needs three or more variants")
    consts = "".join(f"            const {v}: u32 = E::{v} as u32;\n" for v in names)
    arms = "".join(f"            discriminant::{v} => core::result::Result::Ok(E::{v}),\n"
                   for v in names)
    if form == "per-variant":
        message = "invalid value: {}, expected one of: {}" + ", {}" * (len(names) - 1)
        arguments = "".join(f",\n                discriminant::{v}" for v in names)
        mismatch = PER_VARIANT_ARM.format(message=message, arguments=arguments)
    else:
        values = "".join(f"discriminant::{v}," for v in names)
        mismatch = ONE_ARG_ARM.format(values=values)
    return IMPL.format(consts=consts, arms=arms, mismatch=mismatch)


LIB = """\
//! Generated by bench/message_args.py: {about}.
#![allow(dead_code)]

pub fn elsewhere() -> u32 {{
    {elsewhere}
}}

{items}"""


def lib_text(form, n, last, elsewhere):
    names = variant_names(n, last)
    items = enum_text(names)
    if form != "alone":
        items += "\n" + impl_text(names, form)
    about = f"a u32 enum of {n} variants" + ("" if form == "alone" else f", {form} impl")
    return LIB.format(about=about, elsewhere=elsewhere, items=items)


def check_against_tool(tool, scratch):
    """Compares the written impls with the tool's output, whitespace aside.
    Returns a list of mismatches."""
    problems = []
    for n, form in ((5, "per-variant"), (65_535, "one-arg")):
        names = variant_names(n, "V")
        item = scratch / f"tool-{n}.rs"
        crates.write(item, enum_text(names))
        generated = run([str(tool), "--derive", "deserialize", str(item)])
        squeeze = lambda text: re.sub(r"\s+", "", text)  # noqa: E731
        if squeeze(generated) != squeeze(impl_text(names, form)):
            problems.append(f"the {form} impl at {n:,} variants differs from quarn-repr-expand's")
    return problems


def check_once(d, env, first=False):
    """One `cargo check` of the crate in `d`: rustc's entry from
    rustc_timer.py (wall seconds, peak KiB). The `first` one may also build
    the framework, a path dependency that the wrapper sees too."""
    rustc_log = Path(env["BENCH_RUSTC_LOG"])
    rustc_log.unlink(missing_ok=True)
    run(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env, stdout=subprocess.DEVNULL)
    lines = rustc_log.read_text().splitlines() if rustc_log.exists() else []
    if first:
        return None
    if len(lines) != 1:
        raise SystemExit(f"bench: expected one rustc run for {d}, saw {len(lines)}")
    return json.loads(lines[0])


def claim(scratch):
    """Holds `scratch` for this process: a second run there would rewrite the
    crates and their incremental state under the first one's checks."""
    scratch.mkdir(parents=True, exist_ok=True)
    lock = open(scratch / ".lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        raise SystemExit(f"bench: another run is measuring in {scratch}") from None
    return lock


def measure(root, sizes, rounds, scratch=OUT / "message-args"):
    """{(n, edit, form): [{"wall", "maxrss_kib", ...}, ...]} over `rounds(n)`
    rounds at each size."""
    with claim(scratch):
        return measure_in(root, sizes, rounds, scratch)


def measure_in(root, sizes, rounds, scratch):
    quarn = f"quarn = {{ path = {crates.toml_path(root / 'tests' / 'fixtures' / 'quarn')} }}"
    dirs, envs = {}, {}
    for form in FORMS:
        d = scratch / form
        crates.write(d / "Cargo.toml", crates.package("user", [quarn]))
        dirs[form] = d
        # Each form has its own target, so its incremental state is its own.
        envs[form] = cargo_env(CARGO_TARGET_DIR=str(scratch / f"target-{form}"),
                               CARGO_INCREMENTAL="1",
                               RUSTC_WORKSPACE_WRAPPER=str(BENCH / "rustc_timer.py"),
                               BENCH_RUSTC_LOG=str(scratch / f"rustc-{form}.log"))
    results = {}
    order = random.Random(1)
    for n in sizes:
        state = {form: {"last": "V", "elsewhere": 1} for form in FORMS}

        def write(form):
            s = state[form]
            crates.write(dirs[form] / "src" / "lib.rs",
                         lib_text(form, n, s["last"], s["elsewhere"]))

        # The first check at a size builds the dependencies and the
        # incremental state that the timed edits start from.
        for form in FORMS:
            write(form)
            check_once(dirs[form], envs[form], first=True)
        load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
        for r in range(rounds(n)):
            forms = list(FORMS)
            order.shuffle(forms)
            for form in forms:
                s = state[form]
                for edit in EDITS:
                    if edit == "enum":
                        s["last"] = "W" if s["last"] == "V" else "V"
                    else:
                        s["elsewhere"] = 3 - s["elsewhere"]
                    write(form)
                    entry = check_once(dirs[form], envs[form])
                    entry["load"] = load
                    results.setdefault((n, edit, form), []).append(entry)
                    log(f"message args {n:,} {form}, {edit} edit, round {r + 1}: "
                        f"rustc {entry['wall']:.2f} s, {entry['maxrss_kib'] / 1024:.0f} MiB")
    return results


def mad(values):
    """Median absolute deviation: the noise of one configuration."""
    m = median(values)
    return median([abs(v - m) for v in values])


def summary(results, n, edit):
    """The medians and the paired per-variant − one-arg differences at one
    size and edit."""
    samples = {form: results[(n, edit, form)] for form in FORMS}
    wall = {form: [s["wall"] for s in samples[form]] for form in FORMS}
    diffs = [a - b for a, b in zip(wall["per-variant"], wall["one-arg"])]
    noise = max(mad(wall["per-variant"]), mad(wall["one-arg"]))
    diff = median(diffs)
    return {
        "wall": {form: median(wall[form]) for form in FORMS},
        "rss": {form: median([s["maxrss_kib"] for s in samples[form]]) / 1024 for form in FORMS},
        "diff": diff,
        "share": diff / median(wall["one-arg"]),
        "spread": (min(diffs), max(diffs)),
        "noise": noise,
        "rounds": len(diffs),
        "load": median([s["load"] for s in samples["one-arg"]]),
        # Every round agrees, and the gap stands well clear of the rounds'
        # own scatter.
        "measurable": min(diffs) > 0 and diff > 3 * noise,
    }


def table(results, edit):
    sizes = sorted({n for n, e, _ in results if e == edit})
    lines = [
        "| variants | enum alone | per-variant form | one-argument form | difference "
        "(% of the one-argument check) | rounds' differences | noise (MAD) | peak RSS "
        "per-variant / one-arg / alone | measurably more |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for n in sizes:
        s = summary(results, n, edit)
        w, rss = s["wall"], s["rss"]
        lines.append(
            f"| {n:,} | {w['alone']:.2f} s | {w['per-variant']:.2f} s | {w['one-arg']:.2f} s | "
            f"{s['diff']:+.2f} s ({s['share'] * 100:+.0f} %) | "
            f"{s['spread'][0]:+.2f} … {s['spread'][1]:+.2f} s ({s['rounds']}) | "
            f"{s['noise']:.2f} s | {rss['per-variant']:.0f} / {rss['one-arg']:.0f} / "
            f"{rss['alone']:.0f} MiB | {'yes' if s['measurable'] else 'no'} |")
    return "\n".join(lines) + "\n"


TITLES = {
    "enum": "after an edit of the enum (its impl is checked again)",
    "elsewhere": "after an edit elsewhere in the crate (the impl's checking reused)",
}


def report(results):
    parts = []
    for edit in EDITS:
        parts.append(f"`cargo check` (rustc wall, medians) of a u32 enum with the "
                     f"Deserialize_repr impl, {TITLES[edit]}:\n\n" + table(results, edit))
    loads = sorted({round(s["load"], 1) for v in results.values() for s in v})
    parts.append(f"1-minute load average when each size started: "
                 f"{', '.join(map(str, loads))}. Dev profile, incremental on; a measurably "
                 "larger check is one where every round's per-variant check took longer than "
                 "the one-argument check of the same round and the median difference exceeds "
                 "three times the larger MAD of the two forms.\n")
    return "\n".join(parts)


def threshold(results, edit="enum"):
    """The smallest size from which on every larger size is measurably more
    expensive with the per-variant form, or None."""
    sizes = sorted({n for n, e, _ in results if e == edit})
    found = None
    for n in reversed(sizes):
        if not summary(results, n, edit)["measurable"]:
            break
        found = n
    return found


def rows(results):
    """Rows for bench.py's table."""
    out = []
    for n in sorted({n for n, e, _ in results if e == "enum"}):
        cells = []
        for edit in EDITS:
            s = summary(results, n, edit)
            w = s["wall"]
            cells.append(f"{edit} edit: per-variant {w['per-variant']:.2f} s · one-argument "
                         f"{w['one-arg']:.2f} s · alone {w['alone']:.2f} s · difference "
                         f"{s['diff']:+.2f} s ({s['share'] * 100:+.0f} %)"
                         + ("" if s["measurable"] else ", not measurable"))
        out.append((f"mismatch message, {n:,}-variant u32 enum: cargo check by argument form",
                     "; ".join(cells), "", ""))
    found = threshold(results)
    out.append(("  per-variant form measurably more expensive (enum edit) from",
                f"{found:,} variants" if found else "no size measured", "", ""))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", help="comma-separated variant counts")
    parser.add_argument("--rounds", type=int, default=None,
                        help=f"rounds per size (default 5, 3 above {BIG:,} variants)")
    parser.add_argument("--tool", type=Path, help="quarn-repr-expand, to check the impls")
    parser.add_argument("--root", type=Path, default=BENCH.parent,
                        help="the repository (for tests/fixtures/quarn)")
    args = parser.parse_args()
    quick = os.environ.get("BENCH_QUICK") == "1"
    sizes = ([int(x) for x in args.sizes.split(",")] if args.sizes
             else QUICK_SIZES if quick else SIZES)
    scratch = OUT / "message-args"
    if args.tool:
        problems = check_against_tool(args.tool, scratch)
        if problems:
            raise SystemExit("bench: " + "; ".join(problems))
        log("the written impls match quarn-repr-expand's")
    rounds = (lambda n: args.rounds) if args.rounds else (
        (lambda n: 1) if quick else (lambda n: 3 if n > BIG else 5))
    results = measure(args.root.resolve(), sizes, rounds, scratch)
    raw = {f"{n} {edit} {form}": v for (n, edit, form), v in results.items()}
    (scratch / "results.json").write_text(json.dumps(raw, indent=1), encoding="utf-8")
    text = report(results)
    (OUT / "message-args.md").write_text(text, encoding="utf-8")
    print(text, end="")


if __name__ == "__main__":
    sys.exit(main())
