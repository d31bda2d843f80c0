# Rejected enums: the compile_error! tokens on stdout, the error with its
# location on stderr, exit status 1.
source "$(dirname "$0")/common.bash"

# An error at a variant's name; both derives reject it, it is shown once.
run 1 "$cases/tuple.rs"
same_text "rejected, readable" 'compile_error! { "must be a unit variant" }

compile_error! { "must be a unit variant" }
' "$scratch/out"
same_text "rejected, diagnostic" 'error: must be a unit variant
 --> cases/tuple.rs:4:5
  |
4 |     High(u8),
  |     ^^^^
' "$scratch/err"

run 1 --tokens --derive serialize "$cases/tuple.rs"
same_text "rejected, tokens at the variant" 'ident compile_error 4:5-4:9
punct ! alone 4:5-4:9
group { 4:5-4:9
  literal "must be a unit variant" 4:5-4:9
end }
' "$scratch/out"

# An error at the call site is shown where rustc shows a derive's: at the
# derive's path in the item's #[derive(...)], each derive at its own; without
# one, at the item's first line.
printf '#[repr(u8)]\nstruct NotAnEnum;\n' >"$scratch/struct.rs"
stdin="$scratch/struct.rs" run 1 --derive deserialize -
same_text "call site, readable" 'compile_error! { "input must be an enum" }
' "$scratch/out"
same_text "call site, no derive attribute" 'error: input must be an enum
 --> <stdin>:1:1
  |
1 | #[repr(u8)]
  | ^^^^^^^^^^^
  |
  = note: this error originates in the derive macro `Deserialize_repr`
' "$scratch/err"
printf '/// A unit.\n#[derive(Debug, Serialize_repr, quarn_repr::Deserialize_repr)] // both\nstruct Unit;\n' \
  >"$scratch/derived.rs"
run 1 "$scratch/derived.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "call site, at each derive's path" 'error: input must be an enum
 --> derived.rs:2:17
  |
2 | #[derive(Debug, Serialize_repr, quarn_repr::Deserialize_repr)] // both
  |                 ^^^^^^^^^^^^^^
  |
  = note: this error originates in the derive macro `Serialize_repr`

error: input must be an enum
 --> derived.rs:2:33
  |
2 | #[derive(Debug, Serialize_repr, quarn_repr::Deserialize_repr)] // both
  |                                 ^^^^^^^^^^^^^^^^^^^^^^^^^^^^
  |
  = note: this error originates in the derive macro `quarn_repr::Deserialize_repr`
' "$scratch/shown"

# Columns count characters; a tab shows as four spaces, as rustc shows it, a
# group's span is underlined whole, and the gutter widens for line 10.
run 1 --derive serialize "$cases/wide.rs"
same_text "caret under a group" 'error: unexpected token
  --> cases/wide.rs:10:27
   |
10 |     #[doc = "ü"] #[repr(align(4))]
   |                              ^^^
' "$scratch/err"

# Source lines never carry raw control characters to the terminal: C0
# controls and DEL show as their control pictures, text-direction controls as
# U+FFFD, ZWJ not at all; the carets count what is shown. Each line holds a
# control before the error (in a block comment) and after it.
while IFS='|' read -r label raw shown; do
  printf '#[repr(u8)]\nenum E {\n    /*%b*/ High(u8), // %b\n}\n' "$raw" "$raw" >"$scratch/ctl.rs"
  run 1 --derive serialize "$scratch/ctl.rs"
  pad=$(printf '%s' "    /*$shown*/ " | sed 's/./ /g')
  sed 1,3d "$scratch/err" >"$scratch/shown"
  same_text "control characters, $label" "3 |     /*$shown*/ High(u8), // $shown
  | $pad^^^^
" "$scratch/shown"
done <<'EOF_CASES'
ESC|\x1b[31m|␛[31m
NUL, SOH, US|\x00\x01\x1f|␀␁␟
DEL|\x7f|␡
CR inside a line|a\rb|a␍b
tab|\t|    
text-direction controls|\u202e\u2066\u2069|���
zero-width joiner|a\u200db|ab
EOF_CASES

# A span over several lines is drawn as rustc draws it; the margin is as wide
# as the widest line number shown, the middle of a long span is elided, and a
# span that starts a line's text starts with `/`.
{
  printf '#[repr(align(\n'
  printf '%s,\n' 1 2 3 4 5 6 7 8
  printf '9))]\nenum Long { A }\n'
} >"$scratch/long.rs"
run 1 --derive serialize "$scratch/long.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "span over ten lines" 'error: unexpected token
  --> long.rs:1:13
   |
 1 |   #[repr(align(
   |  _____________^
 2 | | 1,
 3 | | 2,
 4 | | 3,
...  |
 9 | | 8,
10 | | 9))]
   | |__^
' "$scratch/shown"
printf '#[repr(align\n    (\n        4\n    ))]\nenum E { A }\n' >"$scratch/indented.rs"
run 1 --derive serialize "$scratch/indented.rs"
sed 1,2d "$scratch/err" >"$scratch/shown"
same_text "span from a line's first character" '  |
2 | /     (
3 | |         4
4 | |     ))]
  | |_____^
' "$scratch/shown"

# An accepted enum leaves stderr empty.
run 0 --derive serialize "$cases/small.rs"
[[ -s $scratch/err ]] && fail "accepted enum wrote to stderr: $(cat "$scratch/err")"

finish
