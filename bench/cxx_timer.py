#!/usr/bin/env python3
"""CXX for the build script during the C++ timing builds: runs the real
compiler ($BENCH_CXX_REAL, default c++) and appends, for each compile,
its wall time, source file and flags to $BENCH_CXX_LOG as one JSON line."""
import json
import os
import shlex
import subprocess
import sys
import time

real = shlex.split(os.environ.get("BENCH_CXX_REAL") or "c++")
args = sys.argv[1:]
start = time.perf_counter()
status = subprocess.call(real + args)
elapsed = time.perf_counter() - start
log = os.environ.get("BENCH_CXX_LOG")
# The build script also probes the compiler with --version.
if log and "-c" in args:
    sources = [a for a in args if a.endswith((".cpp", ".cc", ".cxx"))]
    with open(log, "a", encoding="utf-8") as f:
        f.write(json.dumps({"seconds": elapsed, "sources": sources, "args": args}) + "\n")
sys.exit(status)
