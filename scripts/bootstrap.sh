#!/usr/bin/env bash
# Makes sure a fresh Debian machine has what the build and the tests need:
# installs missing Debian packages with apt-get, and says clearly what it
# cannot install (a Rust toolchain comes from rustup, not from here).
set -euo pipefail

missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd clang++ clang
need_cmd clang-format clang-format
need_cmd clang-tidy clang-tidy
need_cmd ar binutils
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
# Stand-ins for the platforms most Rust users build on: libc++ (macOS's C++
# library) and MinGW-w64 with wine (Windows).
need_file /usr/lib/llvm-14/include/c++/v1/vector libc++-14-dev
need_file /usr/lib/llvm-14/lib/libc++abi.so libc++abi-14-dev
need_cmd x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64
need_file /usr/lib/wine/wine64 wine64
need_cmd wineboot wine
# clang's sanitizer and libFuzzer runtimes
if ! ls /usr/lib/llvm-14/lib/clang/14*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  missing+=(libclang-rt-14-dev)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}" >&2
  if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: run as root or install these Debian packages: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

for tool in cargo rustc; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "bootstrap: '$tool' not found: install a stable Rust toolchain (rustup) first" >&2
    exit 1
  fi
done
for component in clippy rustfmt; do
  if ! cargo "${component/rustfmt/fmt}" --version >/dev/null 2>&1; then
    echo "bootstrap: cargo $component not found: 'rustup component add $component'" >&2
    exit 1
  fi
done
