#!/usr/bin/env bash
# Lint and format checks: clippy and rustfmt for the crate and its fixture,
# clang-format for every C++ file and clang-tidy (.clang-tidy) for each of the
# core's units. Every check runs; the last line counts them, `lint: N passed,
# M failed`, and the exit status is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0

# check LABEL COMMAND...
check() {
  local label=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "lint: FAILED: $label" >&2
  fi
}

echo "lint: cargo fmt"
check "cargo fmt" cargo fmt --check
check "cargo fmt (fixture)" cargo fmt --check --manifest-path tests/fixtures/quarn/Cargo.toml
check "cargo fmt (token dump)" cargo fmt --check --manifest-path tests/token-dump/Cargo.toml
check "cargo fmt (tool)" cargo fmt --check --manifest-path tools/expand/Cargo.toml
echo "lint: cargo clippy"
check "cargo clippy" cargo clippy --offline --quiet --all-targets --all-features -- -D warnings
check "cargo clippy (no features)" cargo clippy --offline --quiet --all-targets -- -D warnings
check "cargo clippy (fixture)" cargo clippy --offline --quiet \
  --manifest-path tests/fixtures/quarn/Cargo.toml --all-targets -- -D warnings
check "cargo clippy (token dump)" cargo clippy --offline --quiet \
  --manifest-path tests/token-dump/Cargo.toml --all-targets -- -D warnings
check "cargo clippy (tool)" cargo clippy --offline --quiet \
  --manifest-path tools/expand/Cargo.toml --all-targets -- -D warnings

echo "lint: clang-format"
mapfile -t cxx < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.c')
[[ ${#cxx[@]} -gt 0 ]] || check "C++ files listed by git" false
for file in "${cxx[@]}"; do
  check "clang-format $file" clang-format --dry-run -Werror "$file"
done

echo "lint: clang-tidy"
build="build-tidy"
if cmake -S . -B "$build" -DQUARN_REPR_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null; then
  mapfile -t core < <(git ls-files 'core/src/*.cpp')
  [[ ${#core[@]} -gt 0 ]] || check "core units listed by git" false
  # In parallel, one log per unit; counted afterwards.
  tidy=$(mktemp -d)
  printf '%s\n' "${core[@]}" | xargs -P "$jobs" -I{} sh -c \
    'clang-tidy -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>/dev/null; echo $? >"$3/$(echo "$2" | tr / _).status"' \
    sh "$build" {} "$tidy"
  for file in "${core[@]}"; do
    name=$(echo "$file" | tr / _)
    status=$(cat "$tidy/$name.status" 2>/dev/null || echo 1)
    # .clang-tidy makes every warning an error, so the status tells.
    if [[ $status -eq 0 ]]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      cat "$tidy/$name.log" >&2
      echo "lint: FAILED: clang-tidy $file" >&2
    fi
  done
  rm -rf "$tidy"
  # The stubs that a cargo build without features compiles in their place
  # (toolchain/features.rs).
  check "clang-tidy core/src/entry/features.cpp, no features" clang-tidy -p "$build" --quiet \
    core/src/entry/features.cpp --extra-arg=-DQUARN_REPR_WITHOUT_NAMES=1 \
    --extra-arg=-DQUARN_REPR_WITHOUT_ALTERNATIVES=1 --extra-arg=-DQUARN_REPR_WITHOUT_TAGGED=1
else
  failed=$((failed + 1))
  echo "lint: FAILED: configuring $build for clang-tidy" >&2
fi

echo "lint: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
