#!/usr/bin/env bash
# Builds the C++ test suite (core_tests and the command-line tool's tests,
# not cargo) with clang++ under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in build-asan, and runs it under CTest. The first
# sanitizer report ends the test that hit it, and so fails the script.
#   SANITIZE_BUILD_DIR=dir  build directory (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
build=${SANITIZE_BUILD_DIR:-build-asan}
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [[ -z $cxx ]]; then
  echo "sanitize: clang++ not found (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARN_REPR_SANITIZE=ON -DQUARN_REPR_CARGO_TESTS=OFF -DQUARN_REPR_BENCH=OFF \
  -DQUARN_REPR_FUZZ=OFF -DQUARN_REPR_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

# abort_on_error keeps a report from passing as an ordinary test failure
# that a retry could hide; exitcode makes it distinct from a gtest failure.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
# install_consumer and cmake_configure build plain, uninstrumented projects
# against the core, which cannot link sanitized code; they test packaging and
# CMake's defaults, not memory.
ctest --test-dir "$build" --output-on-failure -j"$jobs" -E '^(install_consumer|cmake_configure)$'

