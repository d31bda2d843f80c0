# Helpers for the command-line tests; sourced by each script, not run alone.
set -euo pipefail

tool=${1:?usage: bash SCRIPT /path/to/quarn-repr-expand}
cases=cases
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# A Windows build runs through a script that runs the .exe under wine
# (scripts/test.sh writes it): what only a POSIX system has (a symbolic link
# loop, a newline in a file name, /dev/fd, /dev/full) is tried only on a
# native build.
native=true
if [[ $(head -c 2 "$tool" 2>/dev/null) == '#!' ]] && grep -q '\.exe' "$tool"; then
  native=false
fi

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run STATUS ARGS...: runs the tool with stdin from $stdin (default: none),
# keeping stdout and stderr in $scratch/out and $scratch/err; a different exit
# status is a failure.
stdin=/dev/null
run() {
  local want=$1
  shift
  local got=0
  "$tool" "$@" <"$stdin" >"$scratch/out" 2>"$scratch/err" || got=$?
  if [[ $got != "$want" ]]; then
    fail "quarn-repr-expand $* exited with $got, expected $want"
    sed 's/^/  stderr: /' "$scratch/err" >&2
  fi
}

# same LABEL EXPECTED_FILE ACTUAL_FILE: prints a diff when they differ.
same() {
  if ! diff -u --label "expected ($1)" --label "actual ($1)" "$2" "$3" >&2; then
    fail "$1"
  fi
}

# same_text LABEL TEXT ACTUAL_FILE
same_text() {
  printf '%s' "$2" >"$scratch/expected"
  same "$1" "$scratch/expected" "$3"
}

finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo ok
}
