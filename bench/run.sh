#!/usr/bin/env bash
# Runs every benchmark and prints one table of figures beside their targets
# (also written to bench/out/results.md):
#   - clean `cargo build` of a user crate with quarn_repr, against the same
#     crate on syn/quote/proc-macro2 and against an empty proc-macro crate,
#     and beside a framework derive built on that stack; the build script's
#     compile and the C++ compile's wall time;
#   - `cargo check` of generated crates deriving both macros, against the
#     same impls replayed by a trivial proc-macro and written out;
#   - inside one expansion, the bridge's phases (reading the input stream,
#     the core, building the output stream), and the core's time there and
#     the C++ compile at each optimisation level;
#   - the C++ core under Google Benchmark, and peak memory of
#     quarn-repr-expand;
#   - the tagged forms: 100,000 gateway messages read and written through
#     the fixture's JSON, tag first and last, against hand-written readers,
#     and `cargo check` of tagged enums of 10 and 100 variants beside their
#     impls written out (bench/tagged.py, bench/tagged/; BENCH_ONLY=tagged);
#   - only when asked (BENCH_ONLY=...,messages; a quick run includes it):
#     `cargo check` of big enums with the mismatch message's two argument
#     forms (bench/message_args.py, about 15 minutes more;
#     BENCH_MESSAGE_SIZES=10,100 picks the sizes).
# BENCH_QUICK=1 makes a fast smoke run; BENCH_ONLY=clean,expand,breakdown,
# levels,core,memory,tagged,messages picks sections. Offline; scratch files in
# bench/out/.
set -euo pipefail
cd "$(dirname "$0")/.."

export CARGO_NET_OFFLINE=true
out=bench/out
mkdir -p "$out"

# The comparison stack comes from Debian's cargo registry; the product itself
# never depends on it.
missing=()
for crate in syn quote proc-macro2; do
  compgen -G "/usr/share/cargo/registry/$crate-[0-9]*" >/dev/null || missing+=("librust-$crate-dev")
done
[ -e /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
command -v cmake >/dev/null || missing+=(cmake)
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Everything is measured on a snapshot of the working tree (tracked files and
# new ones that git does not ignore), so that edits made while the run goes
# on cannot reach some figures and not others.
snap="$out/src"
rm -rf "$snap"
mkdir -p "$snap"
git ls-files -z -co --exclude-standard |
  while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$snap"

# A build directory configured from another source tree cannot be reused.
cache="$out/build/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD/$snap" "$cache"; then
  rm -rf "$out/build"
fi

# Warnings are the tests' business; a benchmark run should not stop on one.
echo "bench: building the core, the tool and the benchmark (Release)" >&2
cmake -S "$snap" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DQUARN_REPR_BENCH=ON \
  -DQUARN_REPR_TESTS=OFF -DQUARN_REPR_WERROR=OFF >"$out/cmake.log"
cmake --build "$out/build" -j"$(nproc)" --target quarn_repr_bench quarn-repr-expand \
  >>"$out/cmake.log" 2>&1 || { tail -40 "$out/cmake.log" >&2; exit 1; }

exec python3 bench/bench.py "$snap"
