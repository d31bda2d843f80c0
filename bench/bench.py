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
import shutil
import subprocess
import sys
import time
from pathlib import Path

import bridge_timing
import crates
import message_args
import tagged
from harness import cargo_env, log, median, run, timed

BENCH = Path(__file__).resolve().parent
OUT = BENCH / "out"
BUILD = OUT / "build"
# The snapshot of the working tree that run.sh made: what is measured.
SRC = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else OUT / "src"
QUICK = os.environ.get("BENCH_QUICK") == "1"
# The cores this process may run on (taskset and cpusets included), as cargo
# counts them for its default -j.
CORES = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1

# The configuration the targets name (dev, default -j) gets the most runs.
REPS_CLEAN = 1 if QUICK else 7
REPS_CLEAN_OTHER = 1 if QUICK else 3
# The 20,000-variant crate takes the compiler a good while to check.
REPS_CHECK = {"many": 2, "wide": 1} if QUICK else {"many": 7, "wide": 3}
# Expansions through the self-timing bridge, at each optimisation level.
REPS_TIMED = ({"typical": 1, "many": 1, "wide": 1} if QUICK
              else {"typical": 9, "many": 5, "wide": 3})
REPS_CORE = 1 if QUICK else 5
REPS_CXX = 1 if QUICK else 3
REPS_RSS = 1 if QUICK else 3
CORE_MIN_TIME = "0.05" if QUICK else "0.3"

# A quick run checks smaller crates: its figures only show that all works.
MANY = (20, 50) if QUICK else (200, 50)
# A crate of typical size, for what each optimisation level costs a user.
TYPICAL = (10, 10)
# The edit loops that the optimisation level's table prices: the checks that
# follow one clean build.
EDIT_LOOPS = (10, 100, 1000)
WIDE = 2_000 if QUICK else 20_000
RSS_SIZES = [12_500, 25_000, 50_000, 100_000]

# glibc hands blocks above its mmap threshold (at most 32 MiB) back to the
# kernel on free, so a loop over a 100,000-variant enum faults in fresh pages
# every time while smaller sizes reuse warm ones. This keeps every block on
# the heap, so that all sizes are measured alike.
WARM_HEAP = "glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=17179869184"


# The 1-minute load average when each section starts and at the end: what
# tells a quiet run from a busy one.
LOADS = []


def note_load(when):
    if hasattr(os, "getloadavg"):
        LOADS.append((when, os.getloadavg()[0]))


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

# The user crates of every configuration, and those only the one that the
# targets name (dev, default -j) builds: the floor for the build script's
# compile and the crates beside a framework's derive.
CLEAN_KINDS = ("quarn_repr", "quarn_repr+features", "syn", "empty")
CLEAN_KINDS_MAIN = CLEAN_KINDS + ("empty-build", "fw", "fw+quarn_repr", "fw+syn")
MAIN = ("dev", None)


def clean_configs():
    jobs = [None] if CORES <= 2 else [None, 2]
    return [(profile, j) for profile in ("dev", "release") for j in jobs]


def cargo_build_cmd(profile, j, timings=False):
    cmd = ["cargo", "build", "--offline", "--lib"] + (["--timings"] if timings else [])
    cmd += ["--release"] if profile == "release" else []
    cmd += ["-j", str(j)] if j else []
    return cmd


def clean_builds():
    scratch = OUT / "clean"
    dirs = crates.clean_build_crates(SRC, scratch)
    configs = clean_configs()
    for d in dirs.values():
        run(["cargo", "generate-lockfile", "--offline"], cwd=d, env=cargo_env())
    kinds_of = {c: CLEAN_KINDS_MAIN if c == MAIN else CLEAN_KINDS for c in configs}
    results = {c: {k: [] for k in kinds_of[c]} for c in configs}
    for rep in range(max(REPS_CLEAN, REPS_CLEAN_OTHER)):
        for config in configs:
            if rep >= (REPS_CLEAN if config == MAIN else REPS_CLEAN_OTHER):
                continue
            profile, j = config
            kinds = kinds_of[config]
            # Each round starts one crate further on, so that none always
            # runs first or right after the same one.
            for i in range(len(kinds)):
                kind = kinds[(i + rep) % len(kinds)]
                target = scratch / f"target-{kind.replace('+', '-')}"
                shutil.rmtree(target, ignore_errors=True)
                env = cargo_env(CARGO_TARGET_DIR=str(target), CARGO_INCREMENTAL="0")
                wall = timed(cargo_build_cmd(profile, j, timings=True), cwd=dirs[kind], env=env)
                results[config][kind].append({"wall": wall, "units": unit_durations(target)})
                log(f"clean {profile} -j {j or CORES} {kind}: {wall:.2f} s")
    log("C++ units, timed through CXX")
    cxx = {config: cxx_compile(dirs["quarn_repr"], config) for config in configs}
    cxx_features = {config: cxx_compile(dirs["quarn_repr+features"], config)
                    for config in configs}
    return results, cxx, cxx_features


def unit_median(samples, crate, unit):
    return median([sum(d for c, u, d in s["units"] if c == crate and u == unit)
                   for s in samples])


def shown_flags(entry):
    """The compile's flags without include paths, sources and outputs."""
    args, skip = [], False
    for a in entry["args"]:
        if skip or a.startswith(("-I", "/I")) or a in entry["sources"]:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = a == "-o"
            continue
        args.append(a)
    return " ".join(args)


def cxx_compile(user, config, **extra_env):
    """The C++ compiles of the build script, each timed: extra clean builds
    (not the timed ones) with CXX pointing at a timing wrapper, so that the
    units and flags are exactly what build.rs picks for the profile and job
    count. "wall" runs from the first unit's start to the last one's end;
    the probe, which runs before them, is apart."""
    profile, j = config
    scratch = OUT / "clean"
    cxx_log = scratch / "cxx.log"
    target = scratch / "target-cxx"
    walls, cpus, probes, units = [], [], [], {}
    flags = ""
    for _ in range(REPS_CXX):
        shutil.rmtree(target, ignore_errors=True)
        cxx_log.unlink(missing_ok=True)
        env = cargo_env(CARGO_TARGET_DIR=str(target), CARGO_INCREMENTAL="0",
                        CXX=str(BENCH / "cxx_timer.py"),
                        BENCH_CXX_REAL=os.environ.get("CXX", ""), BENCH_CXX_LOG=str(cxx_log),
                        **extra_env)
        run(cargo_build_cmd(profile, j), cwd=user, env=env)
        entries = ([json.loads(line) for line in cxx_log.read_text().splitlines()]
                   if cxx_log.exists() else [])
        compiles = [e for e in entries if e.get("kind") == "unit"]
        if not compiles:
            raise SystemExit("bench: the build script compiled no C++ through CXX")
        walls.append(max(e["end"] for e in compiles) - min(e["start"] for e in compiles))
        cpus.append(sum(e.get("cpu", 0.0) for e in compiles))
        probes.append(sum(e["seconds"] for e in entries if e.get("kind") == "probe"))
        for e in compiles:
            units.setdefault(" ".join(Path(x).name for x in e["sources"]), []).append(e["seconds"])
        flags = shown_flags(compiles[0])
    shutil.rmtree(target, ignore_errors=True)
    return {"wall": median(walls), "cpu": median(cpus), "probe": median(probes), "flags": flags,
            "units": {u: median(ts) for u, ts in sorted(units.items())}}


# --- 2. expansion inside the compiler -------------------------------------

def expand_source(tool, item, derive):
    """One derive's impl for one enum, as Rust source."""
    result = subprocess.run([str(tool), "--derive", derive, "-"], input=item, text=True,
                            capture_output=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit("bench: quarn-repr-expand rejected a generated enum")
    return result.stdout


def expansion_sets(tool, root, scratch, timed=False, typical=False):
    """{key: (label, {kind: crate dir})} for the 200 x 50 and 1 x 20,000 sets,
    and with `typical` first the 10 x 10 one."""
    expand = lambda item, derive: expand_source(tool, item, derive)  # noqa: E731
    sets = {}
    if typical:
        sets["typical"] = (f"{TYPICAL[0]} enums x {TYPICAL[1]} variants",
                           crates.expansion_crates(root, scratch, "typical",
                                                   crates.many_enums(*TYPICAL), expand,
                                                   timed=timed))
    return sets | {
        "many": (f"{MANY[0]} enums x {MANY[1]} variants",
                 crates.expansion_crates(root, scratch, "many", crates.many_enums(*MANY), expand,
                                         timed=timed)),
        "wide": (f"1 enum x {WIDE:,} variants",
                 crates.expansion_crates(root, scratch, "wide", [("Wide", "u16", WIDE, False)],
                                         expand, timed=timed)),
    }


def check_env(scratch, target, **extra):
    # Full checks every time: incremental reuse would hide the type checker's
    # work behind a cache, which the expansion itself never gets.
    # The compiler's pass timings need its unstable flags; every crate and
    # every run gets them alike.
    return cargo_env(CARGO_TARGET_DIR=str(target), CARGO_INCREMENTAL="0",
                     RUSTC_WORKSPACE_WRAPPER=str(BENCH / "rustc_timer.py"),
                     BENCH_RUSTC_LOG=str(scratch / "rustc.log"), BENCH_TIME_PASSES="1",
                     RUSTC_BOOTSTRAP="1", **extra)


def check_dependencies(dirs, env):
    """Builds each crate's dependencies through the crate itself but with an
    empty lib.rs: checking the real one can take most of a minute."""
    for d in dirs:
        lib = d / "src" / "lib.rs"
        real = lib.read_text(encoding="utf-8")
        lib.write_text("", encoding="utf-8")
        try:
            run(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
        finally:
            lib.write_text(real, encoding="utf-8")


def check_once(d, env):
    """One `cargo check` of the crate in `d` after touching its lib.rs: the
    wall time and the one rustc run's entry from rustc_timer.py."""
    rustc_log = Path(env["BENCH_RUSTC_LOG"])
    os.utime(d / "src" / "lib.rs")
    rustc_log.unlink(missing_ok=True)
    wall = timed(["cargo", "check", "--offline", "--quiet"], cwd=d, env=env)
    rustc = rustc_log.read_text().splitlines() if rustc_log.exists() else []
    if len(rustc) != 1:
        raise SystemExit(f"bench: expected one rustc run for {d}, saw {len(rustc)}")
    return wall, json.loads(rustc[0])


def expansion(tool):
    scratch = OUT / "expand"
    sets = expansion_sets(tool, SRC, scratch)
    env = check_env(scratch, scratch / "target")
    pairs = [(key, kind, d) for key, (_, ds) in sets.items() for kind, d in ds.items()]
    check_dependencies([d for _, _, d in pairs], env)
    results = {(key, kind): {"wall": [], "rustc": [], "cpu": [], "expand": []}
               for key, kind, _ in pairs}
    # A fresh order each round, so that no crate always runs right after
    # another or always first.
    order = random.Random(1)
    for rep in range(max(REPS_CHECK.values())):
        due = [p for p in pairs if rep < REPS_CHECK[p[0]]]
        order.shuffle(due)
        for key, kind, d in due:
            wall, entry = check_once(d, env)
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


# --- 2b. inside one expansion, and the optimisation level ----------------

LEVELS = ("-O0", "-Og", "-O1", "-O2")


def default_level(flags):
    """The last -O flag in the build script's own flags."""
    found = [f for f in flags.split() if re.fullmatch(r"-O\w*", f)]
    return found[-1] if found else "?"


def expand_once(d, env):
    """Runs the compiler on the crate in `d` up to the end of macro
    expansion: the derives run as in `cargo check`, without the minute of
    type checking that follows at 20,000 variants."""
    os.utime(d / "src" / "lib.rs")
    cmd = ["cargo", "rustc", "--offline", "--quiet", "--profile", "check", "--lib", "--",
           "-Zunpretty=expanded"]
    run(cmd, cwd=d, env=env, stdout=subprocess.DEVNULL)


def bridge_phases(tool, other_levels):
    """At the build script's own optimisation level and, with
    `other_levels`, at each other one of LEVELS (through CXXFLAGS, which
    come after the script's flags): the C++ compile at dev, default -j, and
    the self-timing bridge's phases summed over the expansion of each set's
    crate (medians of REPS_TIMED); at the default level also the replayed
    derive's own time."""
    scratch = OUT / "timed"
    timed_src = scratch / "src"
    problems = bridge_timing.timed_copy(SRC, timed_src)
    if problems:
        log("the bridge's timing copy is incomplete: " + "; ".join(problems))
    sets = expansion_sets(tool, timed_src, scratch, timed=True, typical=other_levels)
    user = crates.clean_build_crates(SRC, OUT / "clean")["quarn_repr"]
    bridge_log = scratch / "bridge.json"
    out = {"problems": problems, "levels": {}}
    levels = [None]
    while levels:
        level = levels.pop(0)
        name = level or "default"
        extra = {"CXXFLAGS": level} if level else {}
        log(f"C++ compile at {name}")
        cxx = cxx_compile(user, MAIN, **extra)
        # What a clean build on two cores waits for.
        cxx2 = cxx_compile(user, ("dev", 2), **extra) if other_levels and CORES > 2 else cxx
        env = cargo_env(CARGO_TARGET_DIR=str(scratch / f"target-{name}"), CARGO_INCREMENTAL="0",
                        RUSTC_BOOTSTRAP="1", BENCH_BRIDGE_LOG=str(bridge_log), **extra)
        kinds = ("derive", "replay") if level is None else ("derive",)
        dirs = [(key, kind, ds[kind]) for key, (_, ds) in sets.items() for kind in kinds]
        check_dependencies([d for _, _, d in dirs], env)
        figures = {}
        for key, kind, d in dirs:
            samples = []
            for _ in range(REPS_TIMED[key]):
                bridge_log.unlink(missing_ok=True)
                expand_once(d, env)
                phases = (json.loads(bridge_log.read_text()) if bridge_log.exists() else {})
                phases = {k: v / 1e9 if k in ("total", "read", "core") else v
                          for k, v in phases.items()}
                samples.append(phases)
                log(f"timed bridge {name} {key} {kind}: "
                    + ", ".join(f"{k} {v:.3f} s" for k, v in phases.items()
                                if isinstance(v, float)))
            names = {k for s in samples for k in s}
            figures[(key, kind)] = {k: median([s[k] for s in samples if k in s]) for k in names}
        out["levels"][name] = {"cxx": cxx, "cxx2": cxx2, "figures": figures}
        if level is None:
            out["default"] = default_level(cxx["flags"])
            if other_levels:
                levels = [x for x in LEVELS if x != out["default"]]
    out["labels"] = {key: label for key, (label, _) in sets.items()}
    return out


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


def fmt_ms(x):
    return f"{x * 1e3:.0f} ms" if x >= 0.01 else f"{x * 1e3:.1f} ms"


def fmt_ns(x):
    return f"{x * 1e9:.0f} ns" if x >= 1e-8 else f"{x * 1e9:.1f} ns"


def cxx_cell(c):
    units = " · ".join(f"{u} {fmt_s(t)}" for u, t in c["units"].items())
    return (f"{fmt_s(c['wall'])} ({len(c['units'])} unit{'s' if len(c['units']) != 1 else ''}: "
            f"{units}; probe before them {fmt_s(c['probe'])}; `{c['flags']}`)")


def clean_rows(clean, cxx, cxx_features):
    rows = []
    for (profile, j), by_kind in clean.items():
        main = (profile, j) == MAIN
        jobs = f"-j {j}" if j else f"-j {CORES} (default)"
        wall = {k: median([s["wall"] for s in v]) for k, v in by_kind.items()}
        rows.append((f"clean build, {profile}, {jobs}",
                     f"quarn_repr {fmt_s(wall['quarn_repr'])} · syn stack {fmt_s(wall['syn'])} · "
                     f"empty proc-macro {fmt_s(wall['empty'])}", "", ""))
        with_features = wall["quarn_repr+features"]
        rows.append(("  quarn_repr with its features names, alternatives and tagged",
                     f"{fmt_s(with_features)} ({with_features - wall['quarn_repr']:+.2f} s)",
                     "", ""))
        ratio = wall["quarn_repr"] / wall["syn"]
        above = ((wall["quarn_repr"] - wall["empty"]) / (wall["syn"] - wall["empty"])
                 if wall["syn"] > wall["empty"] else float("nan"))
        figure = f"{ratio:.2f} (counting only what lies above the floor: {above:.2f})"
        rows.append(("  quarn_repr / syn stack", figure, "≤ 0.40" if main else "",
                     verdict(ratio <= 0.40) if main else ""))
        gap = wall["quarn_repr"] - wall["empty"]
        rows.append(("  quarn_repr − empty proc-macro", f"+{fmt_s(gap)}",
                     "≤ +0.6 s in a quiet run" if main else "",
                     verdict(gap <= 0.6) if main else ""))
        if main:
            # Builds of the parsing stack swing by more than the difference
            # judged; the builds of one round ran back to back, so the
            # median of the rounds' differences is the steadier figure.
            def added(kind):
                return median([b["wall"] - a["wall"] for a, b in zip(by_kind["fw"], by_kind[kind])])
            quarn = added("fw+quarn_repr")
            rows.append(("  beside a framework derive on the parsing stack: added by quarn_repr",
                         f"{quarn:+.2f} s, median of the rounds' differences (medians: derive "
                         f"alone {fmt_s(wall['fw'])}, with quarn_repr "
                         f"{fmt_s(wall['fw+quarn_repr'])})", "≤ +0.15 s", verdict(quarn <= 0.15)))
            rows.append(("  the same for the stack-based peer",
                         f"{added('fw+syn'):+.2f} s (median with it {fmt_s(wall['fw+syn'])})",
                         "", ""))
        samples = by_kind["quarn_repr"]
        script = unit_median(samples, "quarn_repr", "build-script")
        if main:
            floor = unit_median(by_kind["empty-build"], "bench_empty_build_derive",
                                "build-script")
            rows.append(("  build script's own compile (--timings)",
                         f"{fmt_s(script)} (a trivial build script: {fmt_s(floor)})",
                         "≤ 0.3 s", verdict(script <= 0.3)))
        parts = " · ".join(f"{label} {fmt_s(unit_median(samples, 'quarn_repr', unit))}"
                           for unit, label in QUARN_UNITS.items())
        rows.append(("  quarn_repr units (--timings)", parts, "", ""))
        rows.append(("  syn stack: the syn crate alone",
                     fmt_s(unit_median(by_kind["syn"], "syn", "")), "", ""))
        c = cxx[(profile, j)]
        limit = {MAIN: 0.5, ("dev", 2): 1.0}.get((profile, j))
        rows.append(("  C++ compile in the build script run, wall (through CXX)", cxx_cell(c),
                     f"≤ {limit} s" if limit else "",
                     verdict(c["wall"] <= limit) if limit else ""))
        f = cxx_features[(profile, j)]
        rows.append(("  the same with the features names, alternatives and tagged",
                     f"{fmt_s(f['wall'])} ({f['wall'] - c['wall']:+.2f} s); CPU "
                     f"{fmt_s(f['cpu'])} against {fmt_s(c['cpu'])} without", "", ""))
    return rows


def expand_rows(expand, expand_info):
    rows = []
    for key, about in expand_info.items():
        fig = {m: {kind: median(expand[(key, kind)][m]) for kind in EXPAND_KINDS}
               for m in ("wall", "rustc", "cpu", "expand")}
        wall, cpu, front = fig["wall"], fig["cpu"], fig["expand"]
        rows.append((f"cargo check, {about['label']} ({about['bytes'] / 1024:.0f} KiB of source)",
                     f"derive {fmt_s(wall['derive'])} · replayed impls {fmt_s(wall['replay'])} · "
                     f"written out {fmt_s(wall['written'])}", "", ""))
        # The passes after expansion see the same code either way; counting
        # only what differs keeps their noise out.
        # The verdict goes by that: at 20,000 variants the type checker's
        # minute on the same code swings the wall time by more than the 2 %
        # that is judged.
        for base, name, target in (("replay", "replayed", 1.02), ("written", "written out", None)):
            only = 1 + (front["derive"] - front[base]) / fig["rustc"][base]
            rows.append((f"  derive / {name}",
                         f"{only:.3f} counting only what differs, parse + macro expansion "
                         f"(cargo check wall {wall['derive'] / wall[base]:.3f}, rustc CPU "
                         f"{cpu['derive'] / cpu[base]:.3f})",
                         f"≤ {target}" if target else "",
                         verdict(only <= target) if target else ""))
        rows.append(("  code from any derive: replayed / written out (wall)",
                     f"{wall['replay'] / wall['written']:.3f} (parse + macro expansion: derive "
                     f"{fmt_s(front['derive'])} · replayed {fmt_s(front['replay'])} · written out "
                     f"{fmt_s(front['written'])})", "", ""))
    return rows


PHASES = (("read", "reading the input stream"), ("core", "the core"),
          ("build", "building the output stream"))


def phase_split(f):
    """The bridge's phases, the output stream's being the rest of the call."""
    split = {"read": f.get("read", 0.0), "core": f.get("core", 0.0)}
    split["build"] = max(f.get("total", 0.0) - split["read"] - split["core"], 0.0)
    return split


def phase_rows(phases, expand):
    """`expand`: the expansion section's samples, for the replayed crates'
    rustc time, or None when it did not run."""
    if not phases["levels"]:
        return []
    rows = []
    if phases["problems"]:
        rows.append(("inside one expansion: timing copy incomplete",
                     "; ".join(phases["problems"]), "", "**not measured**"))
    figures = phases["levels"]["default"]["figures"]
    for key, label in phases["labels"].items():
        f, replay = figures[(key, "derive")], figures[(key, "replay")]
        if not f.get("calls"):
            rows.append((f"inside the expansion, {label}", "the bridge logged nothing", "",
                         "**not measured**"))
            continue
        split = phase_split(f)
        out_tokens = f["out_tokens"]
        parts = " · ".join(f"{title} {fmt_ms(split[k])}" for k, title in PHASES)
        rows.append((f"inside the expansion, {label}: the plug-in's own time over its "
                     f"{f['calls']:.0f} calls",
                     f"{fmt_ms(f['total'])}: {parts}", "", ""))
        rows.append(("  per output token (of "
                     f"{out_tokens:,.0f}; {f['in_tokens']:,.0f} input tokens)",
                     " · ".join(f"{title} {fmt_ns(split[k] / out_tokens)}" for k, title in PHASES)
                     + f" · replayed derive {fmt_ns(replay.get('total', 0.0) / out_tokens)}",
                     "", ""))
        # What the derive costs above the replayed one, as a share of the
        # replayed crate's whole check.
        excess = f["total"] - replay.get("total", 0.0)
        bound = max(PHASES, key=lambda p: split[p[0]])
        share = ""
        if expand and (key, "replay") in expand:
            rustc = median(expand[(key, "replay")]["rustc"])
            share = (f", {excess / rustc * 100:+.1f} % of the replayed crate's check (rustc "
                     f"{fmt_s(rustc)}), so derive / replayed ≈ {1 + excess / rustc:.3f} from the "
                     "plug-in's own time")
        rows.append(("  what bounds derive / replayed",
                     f"plug-in {fmt_ms(f['total'])} − replayed derive's own "
                     f"{fmt_ms(replay.get('total', 0.0))} (parsing its impls from strings) = "
                     f"{fmt_ms(excess)}{share}; the largest phase: {bound[1]} "
                     f"({split[bound[0]] / f['total'] * 100:.0f} %)", "", ""))
    return rows


def level_rows(phases):
    levels = phases["levels"]
    if len(levels) < 2:
        return []
    default = phases.get("default", "?")
    title = {name: f"{default} (build.rs's own)" if name == "default" else f"{name} (CXXFLAGS)"
             for name in levels}
    rows = []
    for name, data in levels.items():
        cells = []
        for key, label in phases["labels"].items():
            f = data["figures"].get((key, "derive"), {})
            split = phase_split(f)
            cells.append(f"{label}: core {fmt_ms(split['core'])} of the plug-in's "
                         f"{fmt_ms(f.get('total', 0.0))}")
        c, c2 = data["cxx"], data["cxx2"]
        rows.append((f"optimisation level {title[name]}",
                     f"C++ compile {fmt_s(c['wall'])} wall at -j {CORES}, {fmt_s(c2['wall'])} "
                     f"at -j 2 ({len(c2['units'])} units), {fmt_s(c['cpu'])} CPU · in the "
                     f"compiler's expansion: " + " · ".join(cells), "", ""))
    # What a user pays for a level: the clean build waits for the C++
    # compile (two cores, as CI runners have them), and every check after an
    # edit runs the plug-in over the whole crate again. Only the core's part
    # of that depends on the level: the bridge is Rust, built alike.
    loops = " · ".join(f"{n:,}" for n in EDIT_LOOPS)
    for key, label in phases["labels"].items():
        cells = []
        for name, data in levels.items():
            per = phase_split(data["figures"].get((key, "derive"), {}))["core"]
            clean = data["cxx2"]["wall"]
            totals = " · ".join(fmt_s(clean + n * per) for n in EDIT_LOOPS)
            cells.append(f"{title[name].split()[0]} {fmt_s(clean)} + core {fmt_ms(per)}/check: "
                         f"{totals}")
        rows.append((f"  what a user pays, {label}: C++ compile at -j 2 + the core's time "
                     f"in {loops} checks", "; ".join(cells), "", ""))
    return rows


def core_rows(core, warm):
    rows = []
    families = [("core_expand", "parse + generate"), ("wire_round_trip", "qr_expand round trip")]
    # In the order the benchmark registers them.
    derives = list(dict.fromkeys(k[1] for k in core))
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
            ratios = {}
            for figures, heap in ((core, "default"), (warm, "warm")):
                small = figures[(family, derive, 100)]["s_per_variant"]
                large = figures[(family, derive, 100_000)]["s_per_variant"]
                ratios[heap] = large / small
            rows.append((f"  {title}, {derive}: per variant at 100,000 / at 100",
                         f"{ratios['default']:.2f} with the default allocator (warm heap: "
                         f"{ratios['warm']:.2f})", "≤ 1.5",
                         verdict(ratios["default"] <= 1.5)))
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
    mode = "quick smoke run (smaller crates: its figures only show that all works)" \
        if QUICK else "full run"
    loads = ", ".join(f"{when} {load:.1f}" for when, load in LOADS)
    notes = [
        "",
        f"{mode} on {CORES} cores; 1-minute load average at {loads}. Medians of "
        f"{REPS_CLEAN} clean builds (dev, default -j; {REPS_CLEAN_OTHER} for the other "
        f"configurations), {' and '.join(map(str, REPS_CHECK.values()))} checks, "
        f"{REPS_CORE} benchmark repetitions, {REPS_RSS} memory runs.",
        "Clean builds: `cargo build --lib`, CARGO_INCREMENTAL=0, of a user crate with one enum "
        "deriving both macros and the quarn fixture, the crates built in turn; 'above the "
        "floor' subtracts the empty proc-macro build from both. Beside a framework derive: the "
        "user crate also derives `Describe` (the benchmark's own, on syn + quote + proc-macro2) "
        "on the enum and a struct, against the same crate without the enum's two derives. The "
        "C++ compile is timed in extra builds with CXX set to bench/cxx_timer.py.",
        "Checks: `cargo check` after touching lib.rs, CARGO_INCREMENTAL=0, of crates whose enums "
        f"derive {', '.join(name for name, _, _, _ in crates.DERIVES)}; the written-out crates "
        "hold the impls printed by quarn-repr-expand; the replayed ones derive through a "
        "proc-macro that parses those same impls from strings.",
        "Expansion ratios: 1 + (derive's parse + macro expansion passes − the other's) / the "
        "other's whole rustc time, from rustc -Z time-passes in the same checks: the later "
        "passes see the same code either way, and leaving them out leaves out their noise.",
        "Inside the expansion: a copy of the plug-in whose bridge times its phases "
        "(bench/bridge_timing.py), run apart from the timed checks up to the end of expansion "
        "(rustc -Zunpretty=expanded); building the output stream is the call's time less the "
        "other two. Optimisation levels: the same, with CXXFLAGS after the build script's own "
        "flags.",
        "Core: Google Benchmark medians; warm heap = GLIBC_TUNABLES keeping freed blocks on the "
        "heap, so 100,000 variants reuse pages as 100 do.",
    ]
    if any(row[0].startswith("tagged") for row in rows):
        notes.append("Tagged forms (bench/tagged.py, bench/tagged/): medians of interleaved rounds "
                     "of 100,000 gateway messages through quarn::json, release build; direct = "
                     "a hand-written reader that takes the tag first and reads the payload into "
                     "its type, general = the whole map read into quarn::value::Value and the "
                     "variant built from it; 'all five kinds' cycles through the gateway's "
                     "five variants, 'no newtype' through the four other than Heartbeat; "
                     "Gateway's content before the tag is held, 'slots' is the same enum "
                     "without Heartbeat, whose content before the tag goes into typed slots; "
                     "'round by round' is the median of the two readers' ratio in each "
                     "interleaved round. Checks: rustc wall medians of "
                     "`cargo check`, CARGO_INCREMENTAL=0, of one tagged enum deriving "
                     "Serialize_repr and Deserialize_repr against the same enum with the two "
                     "impls written out as quarn-repr-expand prints them.")
    if any(row[0].startswith("mismatch message") for row in rows):
        notes.append("Mismatch message (bench/message_args.py, full tables in "
                     "bench/out/message-args.md): rustc wall medians of `cargo check`, dev, "
                     "incremental on, of a u32 enum with its Deserialize_repr impl written out "
                     "in either form, after renaming its last variant and after an edit "
                     "elsewhere in the crate.")
    return "\n".join(lines + notes) + "\n"


SECTIONS = ("clean", "expand", "breakdown", "levels", "core", "memory", "tagged", "messages")
# The message arguments' checks take as long again as all the rest: a full
# run measures them only when asked; a quick run smoke-tests them.
DEFAULT_SECTIONS = SECTIONS if QUICK else SECTIONS[:-1]


def message_rows(tool):
    scratch = OUT / "message-args"
    problems = message_args.check_against_tool(tool, scratch)
    if problems:
        return [("mismatch message by argument form", "; ".join(problems), "",
                 "**not measured**")]
    sizes = os.environ.get("BENCH_MESSAGE_SIZES")
    sizes = ([int(x) for x in sizes.split(",")] if sizes
             else message_args.QUICK_SIZES if QUICK else message_args.SIZES)
    rounds = (lambda n: 1) if QUICK else (lambda n: 3 if n > message_args.BIG else 5)
    results = message_args.measure(SRC, sizes, rounds, scratch)
    (OUT / "message-args.md").write_text(message_args.report(results), encoding="utf-8")
    return message_args.rows(results)


def main():
    only = os.environ.get("BENCH_ONLY", ",".join(DEFAULT_SECTIONS)).split(",")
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
    expand = None
    if "clean" in only:
        note_load("clean builds")
        log("clean builds")
        rows += clean_rows(*clean_builds())
    if "expand" in only:
        note_load("checks")
        log("expansion inside the compiler")
        expand = expansion(tool)
        rows += expand_rows(*expand)
    if "breakdown" in only or "levels" in only:
        note_load("the timed bridge")
        log("inside one expansion" + (", at each optimisation level" if "levels" in only else ""))
        phases = bridge_phases(tool, other_levels="levels" in only)
        rows += phase_rows(phases, expand and expand[0]) if "breakdown" in only else []
        rows += level_rows(phases)
    if "core" in only:
        note_load("the core benchmark")
        log("core benchmark")
        rows += core_rows(core_bench(binary, warm=False), core_bench(binary, warm=True))
    if "memory" in only:
        log("peak memory of quarn-repr-expand")
        rows += memory_rows(tool_memory(tool))
    if "tagged" in only:
        note_load("the tagged forms")
        log("the tagged forms: reads, writes and checks")
        rows += tagged.rows(tool, SRC, quick=QUICK)
    if "messages" in only:
        note_load("the message arguments")
        log("the mismatch message's arguments by size")
        rows += message_rows(tool)
    note_load("the end")
    text = render(rows)
    (OUT / "results.md").write_text(text, encoding="utf-8")
    log(f"done in {time.perf_counter() - start:.0f} s; table in {OUT / 'results.md'}")
    print(text, end="")


if __name__ == "__main__":
    main()
