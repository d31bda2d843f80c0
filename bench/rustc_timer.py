#!/usr/bin/env python3
"""RUSTC_WORKSPACE_WRAPPER for the expansion benchmark: runs rustc and appends
its wall time and CPU time to $BENCH_RUSTC_LOG, so that cargo's own
bookkeeping stays out of the figure. CPU time hardly moves when other work
competes for the cores; wall time does."""
import os
import resource
import subprocess
import sys
import time

start = time.perf_counter()
status = subprocess.call(sys.argv[1:])
elapsed = time.perf_counter() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
log = os.environ.get("BENCH_RUSTC_LOG")
# Cargo also asks the wrapped compiler for its version and target facts.
if log and "--crate-name" in sys.argv:
    with open(log, "a", encoding="utf-8") as f:
        f.write(f"{elapsed:.6f} {usage.ru_utime + usage.ru_stime:.6f}\n")
sys.exit(status)
