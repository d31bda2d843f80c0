#!/usr/bin/env bash
# What CMake does by default for the people who are not this project's
# developers: inside another project (add_subdirectory, FetchContent) no tests
# and no -Werror; on its own without GoogleTest, one clear message, and the
# library and tool alone still configure with the tests off.
#   configure.sh SCRATCH_DIR [CMAKE]
set -euo pipefail
scratch=${1:?usage: configure.sh SCRATCH_DIR [CMAKE]}
cmake=${2:-cmake}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# As a subproject, built: the parent links the core and runs it.
if "$cmake" -S "$here/subproject" -B "$scratch/parent" -DQUARN_REPR_SOURCE_DIR="$root" \
  >"$scratch/parent.log" 2>&1 &&
  "$cmake" --build "$scratch/parent" --target parent --parallel >>"$scratch/parent.log" 2>&1; then
  "$scratch/parent/parent" >/dev/null || fail "the parent project's program failed"
else
  fail "as a subproject: $(grep -m1 -E 'subproject check|Error' "$scratch/parent.log" || tail -n 1 "$scratch/parent.log")"
fi

# On its own, as if GoogleTest were not installed: the default (tests on)
# stops with the message, the tool alone configures.
if "$cmake" -S "$root" -B "$scratch/no-gtest" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$scratch/no-gtest.log" 2>&1; then
  fail "configured with the tests on and no GoogleTest"
elif ! grep -q "The core's tests need GoogleTest" "$scratch/no-gtest.log" ||
  ! grep -q -- "-DQUARN_REPR_TESTS=OFF" "$scratch/no-gtest.log"; then
  fail "no clear message without GoogleTest:"
  sed 's/^/  /' "$scratch/no-gtest.log" >&2
fi
if ! "$cmake" -S "$root" -B "$scratch/tool-only" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DQUARN_REPR_TESTS=OFF >"$scratch/tool-only.log" 2>&1; then
  fail "the library and tool alone do not configure without GoogleTest"
  sed 's/^/  /' "$scratch/tool-only.log" >&2
fi

if ((failures > 0)); then
  exit 1
fi
echo "configure: subproject and missing-GoogleTest checks ok"
