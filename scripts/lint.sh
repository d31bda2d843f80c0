#!/usr/bin/env bash
# Lint and format checks: clippy and rustfmt for the crate and its fixture,
# clang-format for all C++ and clang-tidy (.clang-tidy) for the core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

echo "lint: cargo fmt"
cargo fmt --check
cargo fmt --check --manifest-path tests/fixtures/quarn/Cargo.toml
echo "lint: cargo clippy"
cargo clippy --offline --quiet --all-targets -- -D warnings
cargo clippy --offline --quiet --manifest-path tests/fixtures/quarn/Cargo.toml --all-targets -- -D warnings

echo "lint: clang-format"
mapfile -t cxx < <(git ls-files '*.cpp' '*.hpp' '*.h')
clang-format --dry-run -Werror "${cxx[@]}"

echo "lint: clang-tidy"
build=build-tidy
cmake -S . -B "$build" -DQUARN_REPR_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t core < <(git ls-files 'core/src/*.cpp')
printf '%s\n' "${core[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null
echo "lint: clean"
