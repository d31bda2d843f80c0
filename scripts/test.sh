#!/usr/bin/env bash
# The whole test command (CI runs it through .ci/run):
#   - cargo test: the crate through the real compiler;
#   - the tool installed with `cargo install --path tools/expand` into a
#     scratch root, running the tool's tests;
#   - the C++ suite under CTest (GoogleTest, the tool's tests, the installed
#     CMake package, CMake's defaults, CMake and build.rs compiling the same
#     files) with g++ and clang++, each in the default build type and in
#     Release, warnings as errors;
#   - the core and the tool built with clang++ and libc++, and with MinGW-w64
#     for Windows, warnings as errors, each running the tool's tests (the
#     Windows build under wine);
#   - the C++ suite under sanitizers, a short fuzz run, lint and format.
# Every stage runs even when an earlier one failed. The end is a table of what
# each stage ran, passed and failed, then one line `summary: N passed, M
# failed`; the exit status is non-zero when anything failed.
#   TEST_STAGES="cargo gcc"  only these stages (names in the table's first column)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
logs="build-logs"
mkdir -p "$logs"

scripts/bootstrap.sh || exit 1

stages=${TEST_STAGES:-cargo cargo-install gcc gcc-release clang clang-release libcxx mingw sanitize fuzz lint}
rows=()
total_passed=0
total_failed=0

wanted() { [[ " $stages " == *" $1 "* ]]; }

# record STAGE WHAT PASSED FAILED SKIPPED SECONDS
record() {
  rows+=("$(printf '%-14s %-40s %5s %6s %6s %7s %6ss' "$1" "$2" $(($3 + $4 + $5)) "$3" "$4" "$5" "$6")")
  total_passed=$((total_passed + $3))
  total_failed=$((total_failed + $4))
}

# record_counts STAGE WHAT MISSING COUNTS STATUS START: records COUNTS
# ("passed failed [skipped]"), or one failure labelled WHAT (MISSING) when
# there are none; a non-zero STATUS is at least one failure.
record_counts() {
  if [[ -z $4 ]]; then
    record "$1" "$2 ($3)" 0 1 0 $((SECONDS - $6))
    return
  fi
  local p f s
  read -r p f s <<<"$4"
  if [[ $5 -ne 0 && $f -eq 0 ]]; then f=1; fi
  record "$1" "$2" "$p" "$f" "${s:-0}" $((SECONDS - $6))
}

# logged LOG COMMAND...: runs it with its output shown and kept in LOG; its
# exit status is the command's.
logged() {
  local log=$1
  shift
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# configure BUILD_DIR LOG ARGS...: with warnings as errors; Ninja for a new
# build directory, one configured before keeps its generator.
configure() {
  local build=$1 log=$2 generator=()
  shift 2
  [[ -f $build/CMakeCache.txt ]] || generator=(-G Ninja)
  logged "$log" cmake -S . -B "$build" "${generator[@]}" -DQUARN_REPR_WERROR=ON "$@"
}

# ctest_counts LOG: "passed failed skipped" from CTest's closing lines, or
# nothing. CTest counts a skipped test among the passed ones and lists it
# after the summary.
ctest_counts() {
  local line skipped
  line=$(sed -E -n 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" |
    tail -n 1)
  [[ -n $line ]] || return 0
  skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1")
  awk -v skipped="$skipped" '{ print $2 - $1 - skipped, $1, skipped }' <<<"$line"
}

# ctest_stage STAGE WHAT BUILD_DIR CTEST_EXCLUDE CMAKE_ARGS...: configures and
# builds with warnings as errors, then runs CTest. A build that fails counts
# as one failure.
ctest_stage() {
  local stage=$1 what=$2 build=$3 exclude=$4
  shift 4
  local start=$SECONDS log=$logs/$stage.log
  echo "== $stage: $what"
  if ! configure "$build" "$logs/$stage.configure.log" "$@" ||
    ! logged "$logs/$stage.build.log" cmake --build "$build" -j"$jobs"; then
    record "$stage" "$what (build)" 0 1 0 $((SECONDS - start))
    return
  fi
  logged "$log" ctest --test-dir "$build" --output-on-failure -j"$jobs" -E "$exclude"
  local status=$?
  record_counts "$stage" "$what" "no CTest summary" "$(ctest_counts "$log")" "$status" "$start"
}

# cli_stage STAGE WHAT TOOL START: the tool's command-line tests, one per
# script, against TOOL (exit 77: skipped, a tool they need is missing); the
# stage's time counts from START.
cli_stage() {
  local stage=$1 what=$2 tool=$3 start=$4 p=0 f=0 s=0 script status
  for script in tools/expand/tests/*.sh; do
    echo "-- $stage: $(basename "$script")"
    status=0
    (cd tools/expand/tests && bash "$root/$script" "$tool") || status=$?
    case $status in
      0) p=$((p + 1)) ;;
      77) s=$((s + 1)) ;;
      *)
        f=$((f + 1))
        echo "FAILED: $script on $what (exit $status)" >&2
        ;;
    esac
  done
  record "$stage" "$what" "$p" "$f" "$s" $((SECONDS - start))
}

# build_stage STAGE WHAT BUILD_DIR CMAKE_ARGS...: the core and the tool alone
# (no GoogleTest: its library is built for the system's own runtime).
build_stage() {
  local stage=$1 what=$2 build=$3
  shift 3
  echo "== $stage: $what"
  configure "$build" "$logs/$stage.configure.log" -DQUARN_REPR_TESTS=OFF "$@" &&
    logged "$logs/$stage.build.log" cmake --build "$build" -j"$jobs"
}

# The crate through the real compiler, counted from cargo's own result lines.
if wanted cargo; then
  # Every feature on, so that the tests of each run; tests/compile_fail.rs
  # builds a crate without them as well.
  echo "== cargo: cargo test --all-features"
  start=$SECONDS
  logged "$logs/cargo.log" cargo test --offline --all-features
  status=$?
  read -r p f < <(sed -E -n 's/^test result: [A-Za-z]+\. ([0-9]+) passed; ([0-9]+) failed.*/\1 \2/p' \
    "$logs/cargo.log" | awk '{ p += $1; f += $2 } END { print p + 0, f + 0 }')
  if [[ $status -ne 0 && $f -eq 0 ]]; then f=1; fi
  record cargo "cargo test --all-features" "$p" "$f" 0 $((SECONDS - start))
fi

# The tool as a Rust user installs it, from this tree, into a root of its own;
# the target folder is kept between runs.
if wanted cargo-install; then
  echo "== cargo-install: cargo install --path tools/expand"
  start=$SECONDS
  install_root=$root/build-cargo-install/root
  rm -rf "$install_root"
  if logged "$logs/cargo-install.log" cargo install --offline --path tools/expand \
    --root "$install_root" --target-dir "$root/build-cargo-install/target"; then
    cli_stage cargo-install "tool tests, cargo install" "$install_root/bin/quarn-repr-expand" \
      "$start"
  else
    record cargo-install "cargo install --path tools/expand (build)" 0 1 0 $((SECONDS - start))
  fi
fi

# cargo test ran above, on its own so that its tests are counted one by one.
wanted gcc && ctest_stage gcc "ctest, g++, RelWithDebInfo" build '^cargo_test$' \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The other builds run the C++ suite; packaging and CMake's defaults do not
# depend on the compiler, and were checked above.
wanted gcc-release && ctest_stage gcc-release "ctest, g++, Release" build-release \
  '^(install_consumer|cmake_configure)$' -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
  -DQUARN_REPR_CARGO_TESTS=OFF
clang=$(command -v clang++-14 || command -v clang++ || echo clang++)
wanted clang && ctest_stage clang "ctest, clang++, RelWithDebInfo" build-clang \
  '^(install_consumer|cmake_configure)$' -DCMAKE_CXX_COMPILER="$clang" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_REPR_CARGO_TESTS=OFF
wanted clang-release && ctest_stage clang-release "ctest, clang++, Release" build-clang-release \
  '^(install_consumer|cmake_configure)$' -DCMAKE_CXX_COMPILER="$clang" \
  -DCMAKE_BUILD_TYPE=Release -DQUARN_REPR_CARGO_TESTS=OFF

# libc++ stands in for macOS's C++ library.
if wanted libcxx; then
  start=$SECONDS
  if build_stage libcxx "clang++ with libc++" build-libcxx \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/clang-libcxx.cmake"; then
    cli_stage libcxx "tool tests, clang++ with libc++" "$root/build-libcxx/quarn-repr-expand" \
      "$start"
  else
    record libcxx "clang++ with libc++ (build)" 0 1 0 $((SECONDS - start))
  fi
fi

# MinGW-w64 stands in for Windows; wine runs the result. The tests call the
# tool by one path, so a small script there runs the .exe under wine.
if wanted mingw; then
  start=$SECONDS
  build=$root/build-mingw
  if build_stage mingw "MinGW-w64 g++ for Windows" "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake"; then
    # A prefix of its own, outside the tree: its z: drive links to /, which
    # file walks inside the tree (cargo's among them) must not meet.
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quarn-repr-wine.XXXXXX")
    export WINEPREFIX
    mkdir -p "$build/wine"
    printf '#!/usr/bin/env bash\nexec %q %q "$@"\n' "$root/scripts/wine-run.sh" \
      "$build/quarn-repr-expand.exe" >"$build/wine/quarn-repr-expand"
    chmod +x "$build/wine/quarn-repr-expand"
    # A new prefix takes seconds to set up: once, before the first test. The
    # server then stays up for the whole stage, so that no run meets one that
    # is shutting down between two tests.
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
    wineserver -p >/dev/null 2>&1 || true
    QUARN_REPR_WINE_LOG=$root/$logs/mingw.wine-restarts.log
    export QUARN_REPR_WINE_LOG
    : >"$QUARN_REPR_WINE_LOG"
    cli_stage mingw "tool tests, MinGW-w64 under wine" "$build/wine/quarn-repr-expand" "$start"
    if [[ -s $QUARN_REPR_WINE_LOG ]]; then
      echo "mingw: wine failed to start the tool $(wc -l <"$QUARN_REPR_WINE_LOG") time(s)," \
        "each run again (build-logs/$(basename "$QUARN_REPR_WINE_LOG")):"
      sed 's/^/  /' "$QUARN_REPR_WINE_LOG"
    fi
    unset QUARN_REPR_WINE_LOG
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
    unset WINEPREFIX
  else
    record mingw "MinGW-w64 g++ for Windows (build)" 0 1 0 $((SECONDS - start))
  fi
fi

# The C++ suite again under ASan, UBSan and LSan; each fuzz target for a
# minute; then lint. Each script closes with its own count.
for stage in sanitize fuzz lint; do
  wanted $stage || continue
  echo "== $stage"
  start=$SECONDS
  logged "$logs/$stage.log" "scripts/$stage.sh"
  status=$?
  if [[ $stage == sanitize ]]; then
    counts=$(ctest_counts "$logs/$stage.log")
  else
    counts=$(sed -E -n "s/^$stage: ([0-9]+) passed, ([0-9]+) failed$/\1 \2/p" "$logs/$stage.log" |
      tail -n 1)
  fi
  record_counts "$stage" "scripts/$stage.sh" "no count: stopped early" "$counts" "$status" "$start"
done

echo
printf '%-14s %-40s %5s %6s %6s %7s %7s\n' stage what ran passed failed skipped time
printf '%s\n' "${rows[@]}"
echo "summary: $total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 && ${#rows[@]} -gt 0 ]]
