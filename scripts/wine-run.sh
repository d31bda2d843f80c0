#!/usr/bin/env bash
# Runs a Windows program under wine as a native command runs: the same
# arguments, standard input and exit status, with the CRLF line ends of the
# Windows C runtime's text mode turned back into LF, and none of wine's own
# chatter. WINEPREFIX, when set, picks the wine prefix (see scripts/test.sh).
#   scripts/wine-run.sh PROGRAM.exe ARGS...
#
# Wine itself now and then fails to start a program: status 1 and not a byte
# on either stream, which the tool never gives (every status but 0 comes with
# a message). Such a run is started again, up to twice, and each restart is
# appended to $QUARN_REPR_WINE_LOG when that is set, so a test run can say how
# often wine failed.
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
# Standard input is kept in a file, so that a restarted run reads it whole;
# a terminal is left as it is.
in=/dev/stdin
if [[ ! -t 0 ]]; then
  cat >"$tmp/in"
  in=$tmp/in
fi
for attempt in 1 2 3; do
  status=0
  "$wine" "$exe" "$@" <"$in" >"$tmp/out" 2>"$tmp/err" || status=$?
  if [[ $status -ne 1 || -s $tmp/out || -s $tmp/err || $attempt -eq 3 ]]; then
    break
  fi
  if [[ -n ${QUARN_REPR_WINE_LOG:-} ]]; then
    printf 'wine failed to start %s (status 1, no output), attempt %s: %s\n' \
      "$(basename "$exe")" "$attempt" "$*" >>"$QUARN_REPR_WINE_LOG"
  fi
done
sed 's/\r$//' "$tmp/out"
sed 's/\r$//' "$tmp/err" >&2
exit "$status"
