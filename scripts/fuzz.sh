#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang++, with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each of them, in parallel, for a
# while against a scratch copy of its seed corpus in fuzz/corpus/NAME; the
# committed corpus never grows. Any crash, leak, timeout, out-of-memory or
# sanitizer report fails the script; the findings are kept in the scratch
# directory. At the end it prints executions and coverage per target.
#
#   scripts/fuzz.sh                     about 60 s per target (CI)
#   FUZZ_SECONDS=600 scripts/fuzz.sh    a longer campaign: ten minutes each
#   FUZZ_TARGETS="wire enum"            only these targets
#   FUZZ_JOBS=N                         N fuzzing processes per target (1)
#   FUZZ_WORK=dir                       keep the scratch corpora and logs there
#
# To replay a finding: build-fuzz/fuzz/fuzz_NAME FILE (QUARN_FUZZ_PRINT=1
# shows the item that an input of the enum target stands for).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-source wire enum}
jobs=${FUZZ_JOBS:-1}
build="build-fuzz"
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [[ -z $cxx ]]; then
  echo "fuzz: clang++ not found (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARN_REPR_FUZZ=ON -DQUARN_REPR_TESTS=OFF -DQUARN_REPR_CARGO_TESTS=OFF \
  -DQUARN_REPR_SANITIZE=OFF -DQUARN_REPR_BENCH=OFF -DQUARN_REPR_WERROR=ON >/dev/null
for name in $targets; do
  cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "fuzz_$name"
done
# The committed seeds, once each, before any fuzzing: a quick regression run.
# Each target's replay and each target's fuzz run count as one check.
passed=0
seeds_failed=0
for name in $targets; do
  if "$build/fuzz/fuzz_$name" fuzz/corpus/"$name"/* >/dev/null 2>&1; then
    passed=$((passed + 1))
  else
    seeds_failed=$((seeds_failed + 1))
    echo "fuzz: a seed of fuzz_$name fails: run $build/fuzz/fuzz_$name fuzz/corpus/$name/*" >&2
  fi
done
if [[ $seeds_failed -ne 0 ]]; then
  echo "fuzz: $passed passed, $seeds_failed failed"
  exit 1
fi

work=${FUZZ_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/quarn-fuzz.XXXXXX")}
mkdir -p "$work"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for name in $targets; do
  corpus=$work/$name/corpus
  mkdir -p "$corpus" "$work/$name/findings"
  cp fuzz/corpus/"$name"/* "$corpus"/
  dict=()
  [[ -f fuzz/$name.dict ]] && dict=(-dict="fuzz/$name.dict")
  fork=()
  [[ $jobs -gt 1 ]] && fork=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  "$build/fuzz/fuzz_$name" "$corpus" "${dict[@]}" "${fork[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/findings/" >"$work/$name/log" 2>&1 &
  pids+=($!)
done

failed=0
i=0
for name in $targets; do
  target_failed=0
  if ! wait "${pids[$i]}"; then target_failed=1; fi
  if compgen -G "$work/$name/findings/*" >/dev/null; then target_failed=1; fi
  if [[ $target_failed -ne 0 ]]; then failed=$((failed + 1)); else passed=$((passed + 1)); fi
  i=$((i + 1))
done

printf '%-8s %12s %8s %8s %8s %8s  %s\n' target execs exec/s cov ft corpus result
for name in $targets; do
  log=$work/$name/log
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  [[ -z $execs ]] && execs=$(sed -E -n 's/^#([0-9]+).*/\1/p' <<<"$last")
  [[ -z $speed ]] && speed=$(sed -E -n 's/.*exec\/s: ([0-9]+).*/\1/p' <<<"$last")
  cov=$(sed -E -n 's/.*cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -E -n 's/.*ft: ([0-9]+).*/\1/p' <<<"$last")
  corp=$(sed -E -n 's/.*corp: ([0-9]+).*/\1/p' <<<"$last")
  result=ok
  if compgen -G "$work/$name/findings/*" >/dev/null || grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
    result="FAILED: see $log and $work/$name/findings"
  fi
  printf '%-8s %12s %8s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${speed:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}" "$result"
done
if [[ $failed -ne 0 ]]; then
  for name in $targets; do
    grep -E -A30 'ERROR: |runtime error:|invariant broken' "$work/$name/log" | head -n 60 >&2 || true
  done
  echo "fuzz: FAILED (scratch corpora, logs and findings in $work)" >&2
  echo "fuzz: $passed passed, $failed failed"
  exit 1
fi
[[ -n ${FUZZ_WORK:-} ]] || rm -rf "$work"
echo "fuzz: no crash, leak, timeout or sanitizer report in ${seconds}s per target"
echo "fuzz: $passed passed, $failed failed"
