#!/usr/bin/env python3
"""Runs every benchmark of quarn_repr and prints one table, figures beside
targets. bench/run.sh calls it after the CMake build; `BENCH_QUICK=1` makes a
fast smoke run with fewer repetitions.

The machines are noisy: every figure is a median of several runs, the runs
of the things compared are interleaved, and the targets are ratios taken in
the same run.
"""
import json
import os
import random
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

import crates

BENCH = Path(__file__).resolve().parent
OUT = BENCH / "out"
BUILD = OUT / "build"
# The snapshot of the working tree that run.sh made: what is measured.
SRC = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else OUT / "src"
QUICK = os.environ.get("BENCH_QUICK") == "1"
# The cores this process may run on (taskset and cpusets included), as cargo
# counts them for its default -j.
CORES = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1

REPS_CLEAN = 1 if QUICK else 3
# The 20,000-variant crate takes the compiler most of a minute to check.
REPS_CHECK = {"many": 2, "wide": 1} if QUICK else {"many": 7, "wide": 3}
REPS_CORE = 1 if QUICK else 5
REPS_CXX = 1 if QUICK else 2
REPS_RSS = 1 if QUICK else 3
CORE_MIN_TIME = "0.05" if QUICK else "0.3"

# A quick run checks smaller crates: its figures only show that all works.
MANY = (20, 50) if QUICK else (200, 50)
WIDE = 2_000 if QUICK else 20_000
RSS_SIZES = [12_500, 25_000, 50_000, 100_000]

# glibc hands blocks above its mmap threshold (at most 32 MiB) back to the
# kernel on free, so a loop over a 100,000-variant enum faults in fresh pages
# every time while smaller sizes reuse warm ones. This keeps every block on
# the heap, so that all sizes are measured alike.
WARM_HEAP = "glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=17179869184"


def log(message):
    print(f"bench: {message}", file=sys.stderr, flush=True)


def run(cmd, cwd=None, env=None, stdout=subprocess.PIPE):
    result = subprocess.run(cmd, cwd=cwd, env=env, stdout=stdout, stderr=subprocess.PIPE,
                            text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr[-4000:])
        raise SystemExit(f"bench: `{shlex.join(map(str, cmd))}` failed ({result.returncode})")
    return result.stdout


def timed(cmd, cwd=None, env=None):
    start = time.perf_counter()
    run(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def median(values):
    return statistics.median(values) if values else float("nan")


def cargo_env(**extra):
    env = dict(os.environ)
    # Nothing outside the benchmark may cache or redirect the builds.
    for name in ("RUSTC_WRAPPER", "RUSTC_WORKSPACE_WRAPPER", "CARGO_TARGET_DIR",
                 "CARGO_BUILD_TARGET_DIR", "CARGO_INCREMENTAL", "CARGO_BUILD_JOBS"):
        env.pop(name, None)
    env["CARGO_NET_OFFLINE"] = "true"
    env["CARGO_TERM_COLOR"] = "never"
    env.update(extra)
    return env


# --- 1. clean builds ------------------------------------------------------

def unit_durations(target):
    """(crate, unit, seconds) from cargo's --timings report."""
    report = target / "cargo-timings" / "cargo-timing.html"
    try:
        found = re.search(r"const UNIT_DATA = (\[.*?\]);\n", report.read_text(), re.S)
        units = json.loads(found.group(1)) if found else []
    except (OSError, ValueError):
        units = []
    return [(u.get("name"), u.get("target", "").strip(), float(u.get("duration", 0)))
            for u in units]


EXPAND_KINDS = ("derive", "replay", "written")

QUARN_UNITS = {"build-script": "build script compile", "build-script (run)": "build script run",
               "": "bridge (rustc)"}


def clean_builds():
    scratch = OUT / "clean"
    dirs = crates.clean_build_crates(SRC, scratch)
    jobs = [None] if CORES <= 2 else [None, 2]
    configs = [(profile, j) for profile in ("dev", "release") for j in jobs]
    for d in dirs.values():
        run(["cargo", "generate-lockfile", "--offline"], cwd=d, env=cargo_env())
    results = {c: {k: [] for k in dirs} for c in configs}
    kinds = list(dirs)
    for rep in range(REPS_CLEAN):
        for profile, j in configs:
            for i in range(len(kinds)):
                kind = kinds[(i + rep) % len(kinds)]
                target = scratch / f"target-{kind}"
                shutil.rmtree(target, ignore_errors=True)
                cmd = ["cargo", "build", "--offline", "--timings", "--lib"]
                if profile == "release":
                    cmd.append("--release")
                if j:
                    cmd += ["-j", str(j)]
                env = cargo_env(CARGO_TARGET_DIR=str(target))
                wall = timed(cmd, cwd=dirs[kind], env=env)
                results[(profile, j)][kind].append({"wall": wall, "units": unit_durations(target)})
                log(f"clean {profile} -j {j or CORES} {kind}: {wall:.2f} s")
    log("C++ units, timed through CXX")
    return results, cxx_compile(dirs["quarn_repr"], configs)


def unit_median(samples, crate, unit):
    return median([sum(d for c, u, d in s["units"] if c == crate and u == unit)
                   for s in samples])


def cxx_compile(user, configs):
    """The C++ units as the build script compiles them, each timed: extra
    clean builds (not the timed ones) with CXX pointing at a timing wrapper,
    so that the units and flags are exactly what build.rs picks for each
    profile and job count."""
    scratch = OUT / "clean"
    cxx_log = scratch / "cxx.log"
    target = scratch / "target-cxx"
    out = {}
    for profile, j in configs:
        times = {}
        flags = ""
        for _ in range(REPS_CXX):
            shutil.rmtree(target, ignore_errors=True)
            cxx_log.unlink(missing_ok=True)
            env = cargo_env(CARGO_TARGET_DIR=str(target), CXX=str(BENCH / "cxx_timer.py"),
                            BENCH_CXX_REAL=os.environ.get("CXX", ""), BENCH_CXX_LOG=str(cxx_log))
            cmd = ["cargo", "build", "--offline", "--lib"]
            cmd += ["--release"] if profile == "release" else []
            cmd += ["-j", str(j)] if j else []
            run(cmd, cwd=user, env=env)
            if not cxx_log.exists():
                raise SystemExit("bench: the build script compiled no C++ through CXX")
            for line in cxx_log.read_text().splitlines():
                entry = json.loads(line)
                unit = " ".join(Path(x).name for x in entry["sources"])
                times.setdefault(unit, []).append(entry["seconds"])
                args, skip = [], False
                for a in entry["args"]:
                    if skip or a.startswith(("-I", "/I")) or a in entry["sources"]:
                        skip = False
                        continue
                    if a in ("-o", "-c"):
                        skip = a == "-o"
                        continue
                    args.append(a)
                flags = " ".join(args)
        out[(profile, j)] = {"units": {u: median(t) for u, t in sorted(times.items())},
                             "flags": flags}
    shutil.rmtree(target, ignore_errors=True)
    return out


# --- 2. expansion inside the compiler -------------------------------------

def expand_source(tool, item, derive):
    """One derive's impl for one enum, as Rust source."""
    result = subprocess.run([str(tool), "--derive", derive, "-"], input=item, text=True,
                            capture_output=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit("bench: quarn-repr-expand rejected a generated enum")
    return result.stdout


def expansion(tool):
    scratch = OUT / "expand"
    expand = lambda item, derive: expand_source(tool, item, derive)  # noqa: E731
    sets = {
        "many": (f"{MANY[0]} enums x {MANY[1]} variants",
                 crates.expansion_crates(SRC, scratch, "many", crates.many_enums(*MANY), expand)),
        "wide": (f"1 enum x {WIDE:,} variants",
                 crates.expansion_crates(SRC, scratch, "wide", [("Wide", "u16", WIDE, False)],
                                         expand)),
    }
    rustc_log = scratch / "rustc.log"
    # Full checks every time: incremental reuse would hide the type checker's
    # work behind a cache, which the expansion itself never gets.
    # The compiler's pass timings need its unstable flags; every crate and
    # every run gets them alike.
    env = cargo_env(CARGO_TARGET_DIR=str(scratch / "target"), CARGO_INCREMENTAL="0",
                    RUSTC_WORKSPACE_WRAPPER=str(BENCH / "rustc_timer.py"),
                    BENCH_RUSTC_LOG=str(rustc_log), BENCH_TIME_PASSES="1",
                    RUSTC_BOOTSTRAP="1")
    pairs = [(key, kind, d) for key, (_, ds) in sets.items() for kind, d in ds.items()]
    # Dependencies first, built through each crate itself but with an empty
    # lib.rs: checking the real one can take most of a minute.
    for _, _, d in pairs:
        lib = d / "src" / "lib.rs"
        real = lib.read_text(encoding="utf-8")
        lib.write_text("", encoding="utf-8")
        try:
            run(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
        finally:
            lib.write_text(real, encoding="utf-8")
    results = {(key, kind): {"wall": [], "rustc": [], "cpu": [], "expand": []}
               for key, kind, _ in pairs}
    # A fresh order each round, so that no crate always runs right after
    # another or always first.
    order = random.Random(1)
    for rep in range(max(REPS_CHECK.values())):
        due = [p for p in pairs if rep < REPS_CHECK[p[0]]]
        order.shuffle(due)
        for key, kind, d in due:
            os.utime(d / "src" / "lib.rs")
            rustc_log.unlink(missing_ok=True)
            wall = timed(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
            rustc = rustc_log.read_text().splitlines() if rustc_log.exists() else []
            if len(rustc) != 1:
                raise SystemExit(f"bench: expected one rustc run for {d}, saw {len(rustc)}")
            entry = json.loads(rustc[0])
            # Reading the source is part of what the derive saves the written-out crate.
            front = sum(entry["passes"].get(p, 0.0) for p in ("parse_crate", "macro_expand_crate"))
            sample = results[(key, kind)]
            sample["wall"].append(wall)
            sample["rustc"].append(entry["wall"])
            sample["cpu"].append(entry["cpu"])
            sample["expand"].append(front)
            log(f"check {key} {kind}: {wall:.2f} s (rustc {entry['wall']:.2f} s, "
                f"{entry['cpu']:.2f} s CPU, parse + expansion {front:.2f} s)")
    info = {key: {"label": label, "bytes": (ds["derive"] / "src" / "lib.rs").stat().st_size}
            for key, (label, ds) in sets.items()}
    return results, info


# --- 3. the core alone ----------------------------------------------------

def core_bench(binary, warm):
    name = "core-warm.json" if warm else "core.json"
    out = OUT / name
    cmd = [str(binary), f"--benchmark_out={out}", "--benchmark_out_format=json",
           f"--benchmark_repetitions={REPS_CORE}", f"--benchmark_min_time={CORE_MIN_TIME}"]
    if REPS_CORE > 1:
        cmd.append("--benchmark_report_aggregates_only=true")
    env = dict(os.environ)
    if warm:
        env["GLIBC_TUNABLES"] = WARM_HEAP
        cmd.append("--benchmark_filter=/(100|100000)$")
    run(cmd, env=env, stdout=subprocess.DEVNULL)
    figures = {}
    for b in json.loads(out.read_text())["benchmarks"]:
        if b.get("error_occurred"):
            raise SystemExit(f"bench: {b['name']}: {b.get('error_message')}")
        if REPS_CORE > 1 and b.get("aggregate_name") != "median":
            continue
        family, derive, size = b["run_name"].split("/")
        figures[(family, derive, int(size))] = b
    return figures


# --- 4. peak memory of the tool -------------------------------------------

PEAK_RSS = ("import resource, subprocess, sys\n"
            "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)\n"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")


def peak_rss_bytes(cmd):
    """ru_maxrss of one run of `cmd`, in a fresh process so that nothing else
    counts among its children."""
    return int(run([sys.executable, "-c", PEAK_RSS, *map(str, cmd)])) * 1024


def tool_memory(tool):
    """Peak memory of quarn-repr-expand at growing sizes. The kernel counts the
    launching Python's own image into a child's ru_maxrss, so `true` run the
    same way gives the floor under every figure."""
    scratch = OUT / "memory"
    floor = median([peak_rss_bytes(["true"]) for _ in range(REPS_RSS)])
    points = []
    for n in RSS_SIZES:
        item = scratch / f"wide-{n}.rs"
        crates.write(item, crates.enum_item("Wide", "u32", n, False, explicit_every=4))
        rss = median([peak_rss_bytes([tool, "--derive", "both", item]) for _ in range(REPS_RSS)])
        listing = run([str(tool), "--derive", "both", "--tokens", str(item)])
        tokens = sum(1 for line in listing.splitlines() if line.split()[:1] != ["end"])
        points.append({"variants": n, "rss": rss, "tokens": tokens,
                       "input_bytes": item.stat().st_size})
        log(f"memory {n} variants: {rss / 2**20:.1f} MiB, {tokens} output tokens")
    return floor, points


# --- the table ------------------------------------------------------------

def fmt_s(x):
    return f"{x:.2f} s"


def fmt_time(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def verdict(ok):
    return "met" if ok else "**not met**"


def clean_rows(clean, cxx):
    rows = []
    for (profile, j), by_kind in clean.items():
        jobs = f"-j {j}" if j else f"-j {CORES} (default)"
        wall = {k: median([s["wall"] for s in v]) for k, v in by_kind.items()}
        rows.append((f"clean build, {profile}, {jobs}",
                     f"quarn_repr {fmt_s(wall['quarn_repr'])} · syn stack {fmt_s(wall['syn'])} · "
                     f"empty proc-macro {fmt_s(wall['empty'])}", "", ""))
        ratio = wall["quarn_repr"] / wall["syn"]
        above = ((wall["quarn_repr"] - wall["empty"]) / (wall["syn"] - wall["empty"])
                 if wall["syn"] > wall["empty"] else float("nan"))
        figure = f"{ratio:.2f} (above the floor: {above:.2f})"
        if profile == "dev":
            rows.append(("  quarn_repr / syn stack", figure, "≤ 0.40", verdict(ratio <= 0.40)))
        else:
            rows.append(("  quarn_repr / syn stack", figure, "", ""))
        rows.append(("  quarn_repr / empty proc-macro",
                     f"{wall['quarn_repr'] / wall['empty']:.2f}", "", ""))
        samples = by_kind["quarn_repr"]
        parts = " · ".join(f"{label} {fmt_s(unit_median(samples, 'quarn_repr', unit))}"
                           for unit, label in QUARN_UNITS.items())
        rows.append(("  quarn_repr units (--timings)", parts, "", ""))
        rows.append(("  syn stack: the syn crate alone",
                     fmt_s(unit_median(by_kind["syn"], "syn", "")), "", ""))
        c = cxx[(profile, j)]
        units = " · ".join(f"{u} {fmt_s(t)}" for u, t in c["units"].items())
        rows.append((f"  C++ units in the build script run (`{c['flags']}`)",
                     f"{len(c['units'])} unit{'s' if len(c['units']) > 1 else ''}: {units}",
                     "", ""))
    return rows


def expand_rows(expand, expand_info):
    rows = []
    for key, about in expand_info.items():
        fig = {m: {kind: median(expand[(key, kind)][m]) for kind in EXPAND_KINDS}
               for m in ("wall", "rustc", "cpu", "expand")}
        wall, cpu = fig["wall"], fig["cpu"]
        rows.append((f"cargo check, {about['label']} ({about['bytes'] / 1024:.0f} KiB of source)",
                     f"derive {fmt_s(wall['derive'])} · replayed impls {fmt_s(wall['replay'])} · "
                     f"written out {fmt_s(wall['written'])}", "", ""))
        ratio = wall["derive"] / wall["written"]
        rows.append(("  derive / written out (cargo check, wall)", f"{ratio:.3f}", "≤ 1.05",
                     verdict(ratio <= 1.05)))
        ratio = cpu["derive"] / cpu["written"]
        rows.append(("  derive / written out (rustc, CPU time)",
                     f"{ratio:.3f} ({fmt_s(cpu['derive'])} / {fmt_s(cpu['written'])}; "
                     f"rustc wall {fig['rustc']['derive'] / fig['rustc']['written']:.3f})",
                     "≤ 1.05", verdict(ratio <= 1.05)))
        rows.append(("  of which code from any derive: replayed / written out (CPU)",
                     f"{cpu['replay'] / cpu['written']:.3f}", "", ""))
        rows.append(("  of which quarn_repr's own work: derive / replayed (CPU)",
                     f"{cpu['derive'] / cpu['replay']:.3f}", "", ""))
        # The passes after expansion see the same code either way; counting
        # only what differs keeps their noise out.
        front = fig["expand"]
        ratio = 1 + (front["derive"] - front["written"]) / fig["rustc"]["written"]
        rows.append(("  derive / written out, counting only parse + macro expansion "
                     "(rustc -Z time-passes)",
                     f"{ratio:.3f} (derive {fmt_s(front['derive'])} · replayed "
                     f"{fmt_s(front['replay'])} · written out {fmt_s(front['written'])})",
                     "≤ 1.05", verdict(ratio <= 1.05)))
    return rows


def core_rows(core, warm):
    rows = []
    families = [("core_expand", "parse + generate"), ("wire_round_trip", "qr_expand round trip")]
    derives = ("serialize", "deserialize")
    sizes = sorted({k[2] for k in core})
    for family, title in families:
        for n in sizes:
            cells = []
            for derive in derives:
                b = core[(family, derive, n)]
                cells.append(f"{derive} {fmt_time(b['s_per_variant'])}/variant, "
                             f"{b['out_tokens_per_s'] / 1e6:.1f} M tokens/s")
            rows.append((f"core {title}, {n:,} variant{'s' if n > 1 else ''}",
                         " · ".join(cells), "", ""))
        for derive in derives:
            for figures, heap in ((core, "default heap"), (warm, "warm heap")):
                small = figures[(family, derive, 100)]["s_per_variant"]
                large = figures[(family, derive, 100_000)]["s_per_variant"]
                rows.append((f"  {title}, {derive}: per variant at 100,000 / at 100 ({heap})",
                             f"{large / small:.2f}", "≤ 1.5", verdict(large / small <= 1.5)))
    return rows


def memory_rows(memory):
    floor, points = memory
    rows = [("quarn-repr-expand peak RSS: floor (`true` launched alike)",
             f"{floor / 2**20:.1f} MiB", "", "")]
    for p in points:
        rows.append((f"quarn-repr-expand peak RSS, {p['variants']:,} variants",
                     f"{p['rss'] / 2**20:.1f} MiB · {p['tokens']:,} output tokens · "
                     f"{p['rss'] / p['tokens']:.0f} bytes/output token", "", ""))
    steps = [(b["rss"] - a["rss"]) / (b["tokens"] - a["tokens"])
             for a, b in zip(points, points[1:])]
    first, last = points[0], points[-1]
    marginal = (last["rss"] - first["rss"]) / (last["tokens"] - first["tokens"])
    spread = max(steps) / min(steps) if steps and min(steps) > 0 else float("inf")
    rows.append(("  marginal bytes per output token, size step by size step",
                 " · ".join(f"{x:.0f}" for x in steps) + f" (overall {marginal:.0f})",
                 "linear: steps within 1.25× of each other", verdict(spread <= 1.25)))
    return rows


def render(rows):
    lines = ["| Benchmark | Figure | Target | Result |", "|---|---|---|---|"]
    lines += [f"| {a} | {b} | {c} | {d} |" for a, b, c, d in rows]
    mode = "quick smoke run" if QUICK else "full run"
    notes = [
        "",
        f"{mode} on {CORES} cores; medians of {REPS_CLEAN} clean builds, "
        f"{' and '.join(map(str, REPS_CHECK.values()))} checks, "
        f"{REPS_CORE} benchmark repetitions, {REPS_RSS} memory runs.",
        "Clean builds: `cargo build --lib` of a user crate with one enum deriving both macros "
        "and the quarn fixture; 'above the floor' subtracts the empty proc-macro build from both.",
        "Checks: `cargo check` after touching lib.rs, CARGO_INCREMENTAL=0; the written-out crates "
        "hold the impls printed by quarn-repr-expand; the replayed ones derive through a "
        "proc-macro that parses those same impls from strings.",
        "Core: Google Benchmark medians; warm heap = GLIBC_TUNABLES keeping freed blocks on the "
        "heap, so 100,000 variants reuse pages as 100 do.",
    ]
    return "\n".join(lines + notes) + "\n"


SECTIONS = ("clean", "expand", "core", "memory")


def main():
    only = os.environ.get("BENCH_ONLY", ",".join(SECTIONS)).split(",")
    unknown = set(only) - set(SECTIONS)
    if unknown:
        raise SystemExit(f"bench: BENCH_ONLY takes {', '.join(SECTIONS)}, not {unknown}")
    tool = BUILD / "quarn-repr-expand"
    binary = BUILD / "bench" / "quarn_repr_bench"
    for path in (tool, binary):
        if not path.exists():
            raise SystemExit(f"bench: {path} is missing; run bench/run.sh")
    OUT.mkdir(parents=True, exist_ok=True)
    start = time.perf_counter()
    rows = []
    if "clean" in only:
        log("clean builds")
        rows += clean_rows(*clean_builds())
    if "expand" in only:
        log("expansion inside the compiler")
        rows += expand_rows(*expansion(tool))
    if "core" in only:
        log("core benchmark")
        rows += core_rows(core_bench(binary, warm=False), core_bench(binary, warm=True))
    if "memory" in only:
        log("peak memory of quarn-repr-expand")
        rows += memory_rows(tool_memory(tool))
    text = render(rows)
    (OUT / "results.md").write_text(text, encoding="utf-8")
    log(f"done in {time.perf_counter() - start:.0f} s; table in {OUT / 'results.md'}")
    print(text, end="")


if __name__ == "__main__":
    main()
