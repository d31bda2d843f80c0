# Where the tool meets its limits: an output that is not whole (memory ran
# out, standard output cannot be written) is never reported as success, and
# the output grows linearly with the input however deep its groups nest.
source "$(dirname "$0")/common.bash"

# whole_or_refused LABEL EXPECTED_OUT: the last run either succeeded with the
# whole output and nothing on stderr, or failed with status 2 and said that
# memory ran out. Returns 1 for a refusal, so callers can count them.
whole_or_refused() {
  if [[ $got == 0 ]]; then
    cmp -s "$2" "$scratch/out" || fail "$1: status 0 with $(wc -c <"$scratch/out") bytes of $(wc -c <"$2")"
    [[ -s $scratch/err ]] && fail "$1: status 0 with stderr: $(head -1 "$scratch/err")"
    return 0
  fi
  [[ $got == 2 ]] || fail "$1: exited with $got, expected 0 or 2"
  grep -q '^error: out of memory' "$scratch/err" || fail "$1: no out-of-memory message: $(head -2 "$scratch/err")"
  return 1
}

# The core's allocations failed one at a time (the Nth of a run), through
# the tool's test hook: in reading the files of a crate and a #[path], in
# each derive of a holding enum, until N passes the last allocation and the
# run is whole.
crate=$scratch/oom
mkdir -p "$crate"
printf '#[path = "inner.rs"]\nmod inner;\n#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]\n#[repr(u8)]\nenum Held { A = 1, B = 2 + 3, #[quarn(other)] Unknown(u8) }\n' \
  >"$crate/lib.rs"
printf '#[derive(Serialize_repr)]\n#[repr(i16)]\npub enum Inner { Minus = -1, Plus = 1 }\n' >"$crate/inner.rs"
"$tool" "$crate/lib.rs" >"$scratch/whole" 2>"$scratch/err" || fail "the crate without a failing allocation"
refused=0
for ((n = 1; n <= 2000; n++)); do
  got=0
  QUARN_REPR_EXPAND_FAIL_ALLOCATION=$n "$tool" "$crate/lib.rs" >"$scratch/out" 2>"$scratch/err" || got=$?
  whole_or_refused "allocation $n failing" "$scratch/whole" && break
  refused=$((refused + 1))
done
((refused > 10)) || fail "only $refused of the allocations made the run fail"
((n <= 2000)) || fail "no run was whole"

# The same under a real limit on the address space, where the tool's own
# containers run out as well as the core's: an enum of 50,000 variants
# (10 MB of output) under limits from far too little to nearly enough. A
# build that cannot start under the limit at all (a sanitizer's) skips this.
if (ulimit -v 20000 && "$tool" "$cases/small.rs" >/dev/null 2>&1); then
  {
    printf '#[repr(u32)]\nenum Big {\n'
    seq -f '    V%g,' 0 49999
    printf '}\n'
  } >"$scratch/big.rs"
  "$tool" "$scratch/big.rs" >"$scratch/whole" || fail "the big enum without a limit"
  refused=0
  for limit in 20000 30000 40000 60000 80000; do
    got=0
    (ulimit -v $limit && exec "$tool" "$scratch/big.rs") >"$scratch/out" 2>"$scratch/err" || got=$?
    whole_or_refused "under ulimit -v $limit" "$scratch/whole" || refused=$((refused + 1))
  done
  ((refused > 0)) || fail "no limit made memory run out"
else
  echo "the tool does not start under ulimit -v 20000; skipping the address-space limits"
fi

# A full standard output: status 2 and the reason, for an expansion and for
# --help alike.
if $native && [[ -w /dev/full ]]; then
  for args in "$cases/small.rs" --help "--lex $cases/small.rs"; do
    got=0
    # shellcheck disable=SC2086
    "$tool" $args >/dev/full 2>"$scratch/err" || got=$?
    [[ $got == 2 ]] || fail "$args to a full disk: exited with $got"
    same_text "$args to a full disk" "error: cannot write the output: No space left on device
" "$scratch/err"
  done
fi

# Groups nested deep in a discriminant, which a holding fallback copies:
# indentation stops at 32 levels, so doubling the depth doubles the output
# (it grew fourfold: 16,000 levels printed 1 GB, 100,000 aborted), in the
# source and the token listing alike.
nest() { # nest FILE OPEN CLOSE DEPTH
  {
    printf '#[repr(u8)]\nenum D { A = '
    head -c "$4" /dev/zero | tr '\0' "$2"
    printf 1
    head -c "$4" /dev/zero | tr '\0' "$3"
    printf ', #[quarn(other)] U(u8) }\n'
  } >"$1"
}
for delims in '()' '{}'; do
  for tokens in "" --tokens; do
    sizes=()
    for depth in 2000 4000; do
      nest "$scratch/deep.rs" "${delims:0:1}" "${delims:1:1}" $depth
      run 0 $tokens "$scratch/deep.rs"
      sizes+=("$(wc -c <"$scratch/out")")
    done
    ((sizes[1] * 10 <= sizes[0] * 21)) ||
      fail "depth ${delims} ${tokens:-source}: 2000 levels print ${sizes[0]} bytes, 4000 print ${sizes[1]}"
  done
done
nest "$scratch/deep.rs" '(' ')' 100000
run 0 "$scratch/deep.rs"
input=$(wc -c <"$scratch/deep.rs")
output=$(wc -c <"$scratch/out")
((output < input * 400)) || fail "100,000 levels: $output bytes of output for $input of input"
grep -qE '^ {128}\($' "$scratch/out" || fail "no line indented 32 levels"
grep -qE '^ {129}' "$scratch/out" && fail "a line indented past 32 levels"

finish
