#!/usr/bin/env bash
# Runs a Windows program under wine as a native command runs: the same
# arguments, standard input and exit status, with the CRLF line ends of the
# Windows C runtime's text mode turned back into LF, and none of wine's own
# chatter. WINEPREFIX, when set, picks the wine prefix (see scripts/test.sh).
#   scripts/wine-run.sh PROGRAM.exe ARGS...
set -uo pipefail
exe=${1:?usage: wine-run.sh PROGRAM.exe ARGS...}
shift
wine=$(command -v wine64 || command -v wine || true)
if [[ -z $wine ]]; then
  echo "wine-run: wine64 not found (scripts/bootstrap.sh installs it)" >&2
  exit 127
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
"$wine" "$exe" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
sed 's/\r$//' "$tmp/out"
sed 's/\r$//' "$tmp/err" >&2
exit "$status"
