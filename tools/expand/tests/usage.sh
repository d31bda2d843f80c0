# Exit status 2 (usage errors, unreadable files, text that is not balanced
# token trees), --help and --version.
source "$(dirname "$0")/common.bash"

# Usage errors: the reason, then the usage line; nothing on stdout.
while IFS='|' read -r reason args; do
  read -ra argv <<<"$args"
  run 2 "${argv[@]}"
  [[ -s $scratch/out ]] && fail "$args: wrote to stdout"
  head -3 "$scratch/err" >"$scratch/head"
  same_text "usage error: $args" "error: $reason
usage: quarn-repr-expand [--derive WHICH] [--item NAME] [--tokens] FILE|-
       quarn-repr-expand --lex FILE|-
" "$scratch/head"
done <<'EOF_CASES'
no input file|
no input file|--tokens
unknown option `--token`|--token cases/small.rs
unknown option `-x`|-x cases/small.rs
--derive needs a value|cases/small.rs --derive
--derive takes serialize, deserialize, into, try_from, both or all, not `Serialize`|--derive Serialize cases/small.rs
--derive takes serialize, deserialize, into, try_from, both or all, not ``|--derive= cases/small.rs
--derive takes serialize, deserialize, into, try_from, both or all, not `every`|--derive into,every cases/small.rs
--derive takes serialize, deserialize, into, try_from, both or all, not ``|--derive serialize, cases/small.rs
--item needs a value|cases/small.rs --item
--item needs a name|--item= cases/small.rs
--lex runs no derive: it takes no --derive|--lex --derive serialize cases/small.rs
--lex runs no derive: it takes no --item|--lex --item Level cases/small.rs
more than one input file|cases/small.rs cases/tuple.rs
more than one input file|- cases/small.rs
EOF_CASES

# A value in the wrong case, or the derive's own name, gets a hint after the
# usage line; other values get none.
while IFS='|' read -r value hint; do
  run 2 --derive "$value" cases/small.rs
  sed -n 4p "$scratch/err" >"$scratch/hint"
  same_text "hint for --derive $value" "$hint
" "$scratch/hint"
done <<'EOF_CASES'
Serialize|hint: the values are lower case: `--derive serialize`
BOTH|hint: the values are lower case: `--derive both`
Deserialize_repr|hint: the values name the derives in lower case, without `_repr`: `--derive deserialize`
serialize_repr|hint: the values name the derives in lower case, without `_repr`: `--derive serialize`
TryFrom_repr|hint: the values name the derives in lower case, without `_repr`: `--derive try_from`
TryFrom|hint: the values are lower case: `--derive try_from`
ser|try `quarn-repr-expand --help` for more information
EOF_CASES

# Files that cannot be read.
run 2 cases/missing.rs
same_text "missing file" "error: cannot read cases/missing.rs: No such file or directory
" "$scratch/err"
run 2 cases
same_text "directory" "error: cannot read cases: Is a directory
" "$scratch/err"

# A file that is not UTF-8 is refused before it is read, in rustc's words:
# the first fault is shown in the text with the faults replaced by U+FFFD,
# except at the very start; from standard input there is nothing to show.
while IFS='|' read -r label bytes expected; do
  printf '%b' "$bytes" >"$scratch/bad.rs"
  run 2 --tokens "$scratch/bad.rs"
  [[ -s $scratch/out ]] && fail "not UTF-8, $label: wrote to stdout"
  sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
  same_text "not UTF-8, $label" "$(printf '%b' "$expected")
" "$scratch/shown"
done <<'EOF_CASES'
one byte|enum E { A }\n// \xff\xfe\n|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n --> bad.rs:2:4\n  |\n2 | // \xef\xbf\xbd\xef\xbf\xbd\n  |    ^ byte `255` is not valid utf-8
a cut-off sequence|\t\x1b\xe2\x82 x \xc0\x80|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n --> bad.rs:1:3\n  |\n1 |     \xe2\x90\x9b\xef\xbf\xbd x \xef\xbf\xbd\xef\xbf\xbd\n  |      ^ bytes `[226, 130]` are not valid utf-8
the end inside a sequence|\xe2\x82\xac\xf0\x9f|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n --> bad.rs:1:2\n  |\n1 | \xe2\x82\xac\xef\xbf\xbd\n  |  ^ invalid utf-8 at byte `3`
the first byte|\xffenum|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n  |\n  = note: invalid utf-8 at byte `0`
after a byte order mark|\xef\xbb\xbf\xff|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n  |\n  = note: invalid utf-8 at byte `3`
a surrogate|#[repr(u8)]\r\nenum E { A = 1 } /* \xed\xa0\x80 */|error: couldn't read `bad.rs`: stream did not contain valid UTF-8\n --> bad.rs:2:21\n  |\n2 | enum E { A = 1 } /* \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd */\n  |                     ^ byte `237` is not valid utf-8
EOF_CASES
printf 'enum E { A }\n\x03\xff' >"$scratch/bad.rs"
stdin="$scratch/bad.rs" run 2 -
same_text "not UTF-8 on standard input" "error: couldn't read from stdin, as it did not contain valid UTF-8
" "$scratch/err"

# rustc drops a byte order mark; so does the tool, and columns do not count it.
printf '\xef\xbb\xbf' | cat - cases/small.rs >"$scratch/bom.rs"
run 0 --tokens --derive serialize "$scratch/bom.rs"
same "byte order mark" cases/small.serialize.tokens "$scratch/out"

# Text that does not lex into balanced token trees, located like a compile
# error; stdin is named <stdin>.
printf '#[repr(u8)]\nenum E {\n    A,\n' >"$scratch/open.rs"
stdin="$scratch/open.rs" run 2 -
grep -q '^error: .*unclosed' "$scratch/err" || fail "unclosed group: $(head -1 "$scratch/err")"
sed 1d "$scratch/err" >"$scratch/where"
same_text "unclosed group, location" ' --> <stdin>:2:8
  |
2 | enum E {
  |        ^
' "$scratch/where"
[[ -s $scratch/out ]] && fail "unclosed group: wrote to stdout"
printf '#[repr(u8)]\nenum E { A ) }\n' >"$scratch/mismatch.rs"
run 2 --tokens "$scratch/mismatch.rs"
grep -q "^ --> $scratch/mismatch.rs:2:12$" "$scratch/err" ||
  fail "mismatched delimiter not located at 2:12: $(cat "$scratch/err")"

# `--` ends the options, so a file may start with a dash.
cp cases/small.rs "$scratch/-odd.rs"
(cd "$scratch" && "$tool" --derive serialize -- -odd.rs >out.rs) ||
  fail "-- before a file name"

run 0 --help
[[ $(tail -c 1 "$scratch/out" | od -An -c | tr -d ' ') == '\n' ]] || fail "--help does not end a line"
for word in --derive --item --tokens --lex --version macro_rules! 'mod m;' '#[path' \
  'ident TEXT SPAN' 'punct CHAR joint|alone SPAN' \
  'literal TEXT SPAN' 'group DELIM SPAN' call_site examples: 'exit status:' '  0  ' '  1  ' \
  '  2  ' 'cfg_attr(..., path = "...")' 'regular files' 'cannot start one' 'memory ran out' \
  'could not be written' 'nested more than 32 deep' 'an item that a macro' \
  '`other`, `alternatives`, `rename`, `rename_all`, `human_readable`, `tag` and' '`content`.'; do
  grep -qF -- "$word" "$scratch/out" || fail "--help does not mention '$word'"
done
awk 'length > 80 { print "--help line " NR " is " length " columns: " $0 }' "$scratch/out" >"$scratch/long"
[[ -s $scratch/long ]] && fail "$(cat "$scratch/long")"
run 0 --version
grep -qE '^quarn-repr-expand [0-9]+\.[0-9]+\.[0-9]+$' "$scratch/out" ||
  fail "--version printed: $(cat "$scratch/out")"

finish
