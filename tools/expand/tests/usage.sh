# Exit status 2 (usage errors, unreadable files, text that is not balanced
# token trees), --help and --version.
source "$(dirname "$0")/common.bash"

# Usage errors: the reason, then the usage line; nothing on stdout.
while IFS='|' read -r reason args; do
  read -ra argv <<<"$args"
  run 2 "${argv[@]}"
  [[ -s $scratch/out ]] && fail "$args: wrote to stdout"
  head -2 "$scratch/err" >"$scratch/head"
  same_text "usage error: $args" "error: $reason
usage: quarn-repr-expand [--derive serialize|deserialize|both] [--tokens] FILE
" "$scratch/head"
done <<'EOF_CASES'
no input file|
no input file|--tokens
unknown option `--token`|--token cases/small.rs
unknown option `-x`|-x cases/small.rs
--derive needs a value|cases/small.rs --derive
--derive takes serialize, deserialize or both, not `Serialize`|--derive Serialize cases/small.rs
--derive takes serialize, deserialize or both, not ``|--derive= cases/small.rs
more than one input file|cases/small.rs cases/tuple.rs
more than one input file|- cases/small.rs
EOF_CASES

# Files that cannot be read.
run 2 cases/missing.rs
same_text "missing file" "error: cannot read cases/missing.rs: No such file or directory
" "$scratch/err"
run 2 cases
same_text "directory" "error: cannot read cases: Is a directory
" "$scratch/err"

# Text that does not lex into balanced token trees, located like a compile
# error; stdin is named <stdin>.
printf '#[repr(u8)]\nenum E {\n    A,\n' >"$scratch/open.rs"
stdin="$scratch/open.rs" run 2 -
grep -q '^error: .*unclosed' "$scratch/err" || fail "unclosed group: $(head -1 "$scratch/err")"
sed 1d "$scratch/err" >"$scratch/where"
same_text "unclosed group, location" '  --> <stdin>:2:8
   |
2  | enum E {
   |        ^
' "$scratch/where"
[[ -s $scratch/out ]] && fail "unclosed group: wrote to stdout"
printf '#[repr(u8)]\nenum E { A ) }\n' >"$scratch/mismatch.rs"
run 2 --tokens "$scratch/mismatch.rs"
grep -q "^  --> $scratch/mismatch.rs:2:12$" "$scratch/err" ||
  fail "mismatched delimiter not located at 2:12: $(cat "$scratch/err")"

# `--` ends the options, so a file may start with a dash.
cp cases/small.rs "$scratch/-odd.rs"
(cd "$scratch" && "$tool" --derive serialize -- -odd.rs >out.rs) ||
  fail "-- before a file name"

run 0 --help
for word in --derive --tokens --version 'ident TEXT SPAN' 'punct CHAR joint|alone SPAN' \
  'literal TEXT SPAN' 'group DELIM SPAN' call_site examples: 'exit status:' '  0  ' '  1  ' \
  '  2  '; do
  grep -qF -- "$word" "$scratch/out" || fail "--help does not mention '$word'"
done
run 0 --version
grep -qE '^quarn-repr-expand [0-9]+\.[0-9]+\.[0-9]+$' "$scratch/out" ||
  fail "--version printed: $(cat "$scratch/out")"

finish
