#!/usr/bin/env bash
# Checks that CMake's core library and build.rs compile the same C++ files.
# Both follow one rule (every .cpp under core/src), each written out in its
# own language; this catches the two drifting apart.
#   scripts/core-sources.sh CMAKE_LIST SCRATCH_DIR
# CMAKE_LIST is the core target's source list that CMake writes at generate
# time; SCRATCH_DIR becomes a fresh cargo target directory, so build.rs runs
# and no file from an earlier layout lingers there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake_list=${1:?usage: core-sources.sh CMAKE_LIST SCRATCH_DIR}
scratch=${2:?usage: core-sources.sh CMAKE_LIST SCRATCH_DIR}
src=$root/core/src

rm -rf "$scratch"
mkdir -p "$scratch"
# A prebuilt core would mean build.rs compiles nothing.
unset QUARN_REPR_CORE_DIR
CARGO_TARGET_DIR=$scratch/target cargo build --offline --quiet --lib \
  --manifest-path "$root/Cargo.toml" --message-format=json >"$scratch/messages.json"
out_dir=$(grep '"reason":"build-script-executed"' "$scratch/messages.json" |
  grep '"package_id":"[^"]*quarn_repr[#@ ]' |
  sed -E 's/.*"out_dir":"([^"]*)".*/\1/' | head -n 1)
if [[ -z $out_dir || ! -d $out_dir ]]; then
  echo "core-sources: cargo reported no build-script output directory for quarn_repr" >&2
  exit 1
fi

# What build.rs compiled: its list of units when it writes one (one path per
# line, relative to core/src), else the #include lines of the unity files it
# hands the compiler.
if [[ -f $out_dir/core-sources.txt ]]; then
  sed 's/\r$//' "$out_dir/core-sources.txt" >"$scratch/cargo.raw"
else
  shopt -s nullglob
  units=("$out_dir"/core/unit*.cpp)
  if [[ ${#units[@]} -eq 0 ]]; then
    echo "core-sources: build.rs left neither core-sources.txt nor unit files in $out_dir" >&2
    exit 1
  fi
  sed -n 's/^#include "\(.*\)"$/\1/p' "${units[@]}" >"$scratch/cargo.raw"
fi

# Both lists as paths relative to core/src, sorted.
relative() { sed -e "s|\\\\|/|g" -e "s|^$src/||" "$1" | grep -v '^$' | LC_ALL=C sort; }
relative "$scratch/cargo.raw" >"$scratch/cargo.txt"
relative "$cmake_list" >"$scratch/cmake.txt"

if ! diff -u --label "CMake's quarn_repr_core" --label "build.rs" \
  "$scratch/cmake.txt" "$scratch/cargo.txt"; then
  echo "core-sources: CMake and build.rs compile different files" >&2
  exit 1
fi
if [[ ! -s $scratch/cmake.txt ]]; then
  echo "core-sources: both lists are empty" >&2
  exit 1
fi
echo "core-sources: CMake and build.rs both compile the same $(wc -l <"$scratch/cmake.txt") files"
