#!/usr/bin/env bash
# Installs the built project into a scratch prefix, then configures, builds
# and runs separate projects that find it with find_package: one that enables
# C and C++, one that enables C alone. The installed archive must need
# nothing from outside but C library functions: no C++ runtime or standard
# library symbol, which a C program's link would not provide.
#   run.sh BUILD_DIR SCRATCH_DIR [NM]
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR SCRATCH_DIR [NM]}
scratch=${2:?usage: run.sh BUILD_DIR SCRATCH_DIR [NM]}
nm=${3:-nm}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for project in "$here" "$here/c-only"; do
  name=$(basename "$project")
  cmake -S "$project" -B "$scratch/$name" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
  cmake --build "$scratch/$name" >/dev/null
done
"$scratch/cmake-consumer/consumer"
"$scratch/c-only/c_consumer"
test -x "$scratch/prefix/bin/quarn-repr-expand"

archive=$(find "$scratch/prefix" -name 'libquarn_repr_core.a' | head -n 1)
if [[ -z $archive ]]; then
  echo "run.sh: no libquarn_repr_core.a under $scratch/prefix" >&2
  exit 1
fi
# Undefined in some member and defined in none: what a program must supply.
"$nm" -u "$archive" | awk 'NF == 2 && $1 == "U" { print $2 }' | LC_ALL=C sort -u >"$scratch/undefined"
"$nm" --defined-only "$archive" | awk 'NF == 3 { print $3 }' | LC_ALL=C sort -u >"$scratch/defined"
LC_ALL=C comm -23 "$scratch/undefined" "$scratch/defined" >"$scratch/external"
# Mangled C++ names (operator new and delete, std::, typeinfo) and the C++
# ABI's and unwinder's functions.
if grep -E '^(_Z|__cxa_|__gxx_|_Unwind_)' "$scratch/external" >"$scratch/cxx"; then
  echo "run.sh: the installed core needs the C++ runtime:" >&2
  sed 's/^/  /' "$scratch/cxx" >&2
  exit 1
fi
echo "run.sh: the core needs only $(paste -sd ' ' "$scratch/external")"
