#!/usr/bin/env python3
"""RUSTC_WORKSPACE_WRAPPER for the checks of the benchmarks: runs rustc and
appends one JSON line to $BENCH_RUSTC_LOG with its wall time, its CPU time,
its peak resident memory (KiB) and, with BENCH_TIME_PASSES=1 (which needs
RUSTC_BOOTSTRAP=1), the compiler's own timing of each pass, so that cargo's
bookkeeping stays out of the figures and the macro expansion can be told
apart from the type checking of its output."""
import json
import os
import re
import resource
import subprocess
import sys
import time

cmd = sys.argv[1:]
log = os.environ.get("BENCH_RUSTC_LOG")
# Cargo also asks the wrapped compiler for its version and target facts.
compiling = "--crate-name" in cmd
passes = compiling and os.environ.get("BENCH_TIME_PASSES") == "1"
if passes:
    cmd.append("-Ztime-passes")

start = time.perf_counter()
proc = subprocess.Popen(cmd, stderr=subprocess.PIPE if passes else None, text=True)
phases = {}
if passes:
    for line in proc.stderr:
        m = re.match(r"time:\s+([\d.]+);.*\s(\S+)$", line.rstrip())
        if m:
            phases.setdefault(m.group(2), float(m.group(1)))
        else:
            sys.stderr.write(line)
status = proc.wait()
elapsed = time.perf_counter() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)

if log and compiling:
    # The only child waited for is rustc, so the children's peak is its own.
    entry = {"wall": elapsed, "cpu": usage.ru_utime + usage.ru_stime,
             "maxrss_kib": usage.ru_maxrss, "passes": phases}
    with open(log, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")
sys.exit(status)
