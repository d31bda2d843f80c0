#!/usr/bin/env bash
# Runs every test: the C++ core's GoogleTest suite, the command-line tool's
# tests, the installed CMake package and the crate's tests through the real
# compiler (cargo test), all under CTest; then the lint and format checks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/bootstrap.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log

# The C++ suite again under ASan, UBSan and LSan; each fuzz target for a minute.
scripts/sanitize.sh
scripts/fuzz.sh

scripts/lint.sh

# One closing line for whoever reads only the end of the log.
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' build/ctest.log | tail -1)
echo "summary: ${total:-0} passed, 0 failed"
