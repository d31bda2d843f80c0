#!/usr/bin/env bash
# Checks that a CMake build and a cargo build compile the same C++ files: the
# core's library against build.rs (both take every .cpp under core/src, each
# rule written in its own language), or the tool against its cargo package
# tools/expand (both read tools/expand/sources.txt beside the core). This
# catches the two drifting apart. The plug-in is built with every feature,
# as CMake builds the core, and again with none, which must leave out
# exactly the files that toolchain/features.rs gives its features.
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
package_name=$(sed -n 's/^name = "\(.*\)"$/\1/p' "$manifest" | head -n 1)

rm -rf "$scratch"
mkdir -p "$scratch"
# A prebuilt core would mean build.rs compiles nothing.
unset QUARN_REPR_CORE_DIR

# Both lists as paths relative to the repository's root, sorted.
relative() { sed -e "s|\\\\|/|g" -e "s|^$root/||" "$1" | grep -v '^$' | LC_ALL=C sort; }

# units NAME CARGO_ARGS...: what the build script compiled, into
# $scratch/NAME.txt: the #include lines of the units it hands the compiler.
units() {
  local name=$1
  shift
  CARGO_TARGET_DIR=$scratch/target cargo build --offline --quiet --manifest-path "$manifest" \
    --message-format=json "$@" >"$scratch/$name.json"
  local out_dir
  out_dir=$(grep '"reason":"build-script-executed"' "$scratch/$name.json" |
    grep "\"package_id\":\"[^\"]*$package_name[#@ ]" |
    sed -E 's/.*"out_dir":"([^"]*)".*/\1/' | head -n 1)
  if [[ -z $out_dir || ! -d $out_dir ]]; then
    echo "core-sources: cargo reported no build-script output directory for $package_name" >&2
    exit 1
  fi
  shopt -s nullglob
  local found=("$out_dir"/*/unit*.cpp)
  if [[ ${#found[@]} -eq 0 ]]; then
    echo "core-sources: the build script of $package_name left no unit files in $out_dir" >&2
    exit 1
  fi
  sed -n 's/^#include "\(.*\)"$/\1/p' "${found[@]}" >"$scratch/$name.raw"
  relative "$scratch/$name.raw" >"$scratch/$name.txt"
}

features=()
[[ $package == . ]] && features=(--all-features)
units cargo "${features[@]}"
relative "$cmake_list" >"$scratch/cmake.txt"

if ! diff -u --label "CMake" --label "cargo ($package_name)" "$scratch/cmake.txt" "$scratch/cargo.txt"; then
  echo "core-sources: CMake and the cargo build of $package_name compile different files" >&2
  exit 1
fi
if [[ ! -s $scratch/cmake.txt ]]; then
  echo "core-sources: both lists are empty" >&2
  exit 1
fi
echo "core-sources: CMake and the cargo build of $package_name both compile the same" \
  "$(wc -l <"$scratch/cmake.txt") files"
[[ $package == . ]] || exit 0

# Without features: CMake's files but those of the features.
grep -o '"[^"]*\.cpp"' "$root/toolchain/features.rs" | sed 's|"\(.*\)"|core/src/\1|' |
  LC_ALL=C sort >"$scratch/features.txt"
if [[ ! -s $scratch/features.txt ]]; then
  echo "core-sources: toolchain/features.rs lists no files" >&2
  exit 1
fi
missing=$(LC_ALL=C comm -23 "$scratch/features.txt" "$scratch/cmake.txt")
if [[ -n $missing ]]; then
  echo "core-sources: toolchain/features.rs lists files that are not the core's: $missing" >&2
  exit 1
fi
LC_ALL=C comm -23 "$scratch/cmake.txt" "$scratch/features.txt" >"$scratch/expected-bare.txt"
units bare
if ! diff -u --label "CMake without the features' files" --label "cargo ($package_name), no features" \
  "$scratch/expected-bare.txt" "$scratch/bare.txt"; then
  echo "core-sources: without features, the build script compiles other files than" \
    "CMake's but those of toolchain/features.rs" >&2
  exit 1
fi
echo "core-sources: without features, the cargo build of $package_name leaves out the" \
  "$(wc -l <"$scratch/features.txt") files of its features"
