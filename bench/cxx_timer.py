#!/usr/bin/env python3
"""CXX for the build script during the C++ timing builds: runs the real
compiler ($BENCH_CXX_REAL, default c++) and appends, for each compile,
its start and end (seconds since the epoch, so that the units that run side
by side can be laid out on one clock), wall time, CPU time (user + system of
the compiler and its subprocesses, which the load of a busy machine moves far
less than the wall time), source files and flags to
$BENCH_CXX_LOG as one JSON line. "kind" is "unit" for a compile to an
object, "probe" for the build script's syntax-only check of the compiler."""
import json
import os
import resource
import shlex
import subprocess
import sys
import time

real = shlex.split(os.environ.get("BENCH_CXX_REAL") or "c++")
args = sys.argv[1:]
start_epoch = time.time()
start = time.perf_counter()
status = subprocess.call(real + args)
elapsed = time.perf_counter() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = usage.ru_utime + usage.ru_stime
log = os.environ.get("BENCH_CXX_LOG")
kind = "unit" if "-c" in args else "probe" if "-fsyntax-only" in args else None
# Anything else (a --version query, say) is not a compile of the core.
if log and kind:
    sources = [a for a in args if a.endswith((".cpp", ".cc", ".cxx"))]
    entry = {"kind": kind, "start": start_epoch, "end": start_epoch + elapsed,
             "seconds": elapsed, "cpu": cpu, "sources": sources, "args": args}
    with open(log, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")
sys.exit(status)
