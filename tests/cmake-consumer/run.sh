#!/usr/bin/env bash
# Installs the built project into a scratch prefix, then configures, builds
# and runs a separate project that finds it with find_package.
set -euo pipefail
build=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -S "$here" -B "$scratch/build" -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/build" >/dev/null
"$scratch/build/consumer"
test -x "$scratch/prefix/bin/quarn-repr-expand"
