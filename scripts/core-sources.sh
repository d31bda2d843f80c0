#!/usr/bin/env bash
# Checks that a CMake build and a cargo build compile the same C++ files: the
# core's library against build.rs (both take every .cpp under core/src, each
# rule written in its own language), or the tool against its cargo package
# tools/expand (both read tools/expand/sources.txt beside the core). This
# catches the two drifting apart.
#   scripts/core-sources.sh CMAKE_LIST SCRATCH_DIR [PACKAGE_DIR]
# CMAKE_LIST is the targets' source list that CMake writes at generate time;
# SCRATCH_DIR becomes a fresh cargo target directory, so the build script
# runs and no file from an earlier layout lingers there. PACKAGE_DIR is the
# cargo package, relative to the repository's root (default: the root's,
# the plug-in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: core-sources.sh CMAKE_LIST SCRATCH_DIR [PACKAGE_DIR]"
cmake_list=${1:?$usage}
scratch=${2:?$usage}
package=${3:-.}
manifest=$root/$package/Cargo.toml
name=$(sed -n 's/^name = "\(.*\)"$/\1/p' "$manifest" | head -n 1)

rm -rf "$scratch"
mkdir -p "$scratch"
# A prebuilt core would mean build.rs compiles nothing.
unset QUARN_REPR_CORE_DIR
CARGO_TARGET_DIR=$scratch/target cargo build --offline --quiet --manifest-path "$manifest" \
  --message-format=json >"$scratch/messages.json"
out_dir=$(grep '"reason":"build-script-executed"' "$scratch/messages.json" |
  grep "\"package_id\":\"[^\"]*$name[#@ ]" |
  sed -E 's/.*"out_dir":"([^"]*)".*/\1/' | head -n 1)
if [[ -z $out_dir || ! -d $out_dir ]]; then
  echo "core-sources: cargo reported no build-script output directory for $name" >&2
  exit 1
fi

# What the build script compiled: the #include lines of the units it hands
# the compiler.
shopt -s nullglob
units=("$out_dir"/*/unit*.cpp)
if [[ ${#units[@]} -eq 0 ]]; then
  echo "core-sources: the build script of $name left no unit files in $out_dir" >&2
  exit 1
fi
sed -n 's/^#include "\(.*\)"$/\1/p' "${units[@]}" >"$scratch/cargo.raw"

# Both lists as paths relative to the repository's root, sorted.
relative() { sed -e "s|\\\\|/|g" -e "s|^$root/||" "$1" | grep -v '^$' | LC_ALL=C sort; }
relative "$scratch/cargo.raw" >"$scratch/cargo.txt"
relative "$cmake_list" >"$scratch/cmake.txt"

if ! diff -u --label "CMake" --label "cargo ($name)" "$scratch/cmake.txt" "$scratch/cargo.txt"; then
  echo "core-sources: CMake and the cargo build of $name compile different files" >&2
  exit 1
fi
if [[ ! -s $scratch/cmake.txt ]]; then
  echo "core-sources: both lists are empty" >&2
  exit 1
fi
echo "core-sources: CMake and the cargo build of $name both compile the same" \
  "$(wc -l <"$scratch/cmake.txt") files"
