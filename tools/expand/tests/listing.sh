# A whole file: every item that derives ours, found among items of every
# kind, each headed by its name and line and expanded with exactly the
# derives it names.
source "$(dirname "$0")/common.bash"

# Item boundaries: brace groups inside `<...>`, `->` in generics, `use`
# groups and `const` blocks, macro invocations of each delimiter, doc and
# inner attributes; derives named by any path, raw or through cfg_attr, and
# none from names that only look like ours.
run 0 "$cases/items.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "headings" '// enum First (cases/items.rs:20)
// enum Conditional (cases/items.rs:25)
// enum Nested (cases/items.rs:27)
// enum r#type (cases/items.rs:28)
// enum Raw (cases/items.rs:29)
// enum Last (cases/items.rs:32)
' "$scratch/headings"

# Exactly the derives each names: Nested only deserializes, Raw does both.
while IFS='|' read -r item impls; do
  run 0 --item "$item" "$cases/items.rs"
  grep -E '^impl' "$scratch/out" | sed -E 's/ for .*//' | paste -sd, >"$scratch/impls"
  same_text "impls of $item" "$impls
" "$scratch/impls"
done <<'EOF_CASES'
First|impl quarn::Serialize
Nested|impl<'de> quarn::Deserialize<'de>
type|impl quarn::Serialize
r#type|impl quarn::Serialize
Raw|impl quarn::Serialize,impl<'de> quarn::Deserialize<'de>
EOF_CASES

# Each block of the listing is what --item shows for that item alone, and
# the same again in the token listing.
for tokens in "" --tokens; do
  run 0 $tokens "$cases/items.rs"
  awk -v dir="$scratch" '/^\/\/ /{n++; f=dir "/block" n; printf "" >f; next} n{print >>f}' \
    "$scratch/out"
  n=1
  for item in First Conditional Nested r#type Raw Last; do
    [[ -z $tokens && $n -lt 6 ]] && sed -i '$d' "$scratch/block$n" # the blank line between
    run 0 $tokens --item "$item" "$cases/items.rs"
    same "listing block ${tokens:-source} $item" "$scratch/out" "$scratch/block$n"
    n=$((n + 1))
  done
done

# --derive narrows the listing to the items that name one of those derives.
run 0 --derive deserialize "$cases/items.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "headings, deserialize only" '// enum Nested (cases/items.rs:27)
// enum Raw (cases/items.rs:29)
' "$scratch/headings"
grep -c '^impl' "$scratch/out" >"$scratch/count" || true
same_text "deserialize only, two impls" "2
" "$scratch/count"

# Nothing of ours: one line on stderr, nothing on stdout, status 0.
printf 'use std::fmt;\n#[derive(Debug)]\nenum A { X }\nfn f() {}\n' >"$scratch/none.rs"
run 0 "$scratch/none.rs"
[[ -s $scratch/out ]] && fail "nothing of ours: wrote to stdout"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "nothing of ours" "nothing in none.rs derives Serialize_repr, Deserialize_repr, Into_repr or TryFrom_repr
" "$scratch/shown"
run 0 --derive into,try_from "$cases/items.rs"
same_text "nothing of the chosen derives" "nothing in cases/items.rs derives Into_repr or TryFrom_repr
" "$scratch/err"

# One item rejected among accepted ones: all are printed, the error names
# its item, status 1.
printf '#[derive(Serialize_repr)]\n#[repr(u8)]\nenum Good { A }\n\n#[derive(Serialize_repr)]\n#[repr(u8)]\nenum Bad { A(u8) }\n' \
  >"$scratch/mixed.rs"
run 1 "$scratch/mixed.rs"
grep -c '^impl quarn::Serialize for Good' "$scratch/out" >"$scratch/count" || true
same_text "the accepted item is printed" "1
" "$scratch/count"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "the rejected item" 'error: must be a unit variant
 --> mixed.rs:7:12
  |
7 | enum Bad { A(u8) }
  |            ^
  |
  = note: in `enum Bad`
' "$scratch/shown"

# A file of one item keeps its single-item use: no heading, the derives it
# names (or Serialize_repr and Deserialize_repr when it names none), and
# --derive runs exactly the derives asked for.
printf '#[derive(Deserialize_repr)]\n#[repr(u8)]\nenum One { A }\n' >"$scratch/one.rs"
run 0 "$scratch/one.rs"
grep -c '^//' "$scratch/out" >"$scratch/count" || true
grep -E '^impl' "$scratch/out" | sed -E 's/ for .*//' >>"$scratch/count"
same_text "one item, as named" "0
impl<'de> quarn::Deserialize<'de>
" "$scratch/count"
run 0 --derive serialize "$scratch/one.rs"
grep -E '^impl' "$scratch/out" | sed -E 's/ for .*//' >"$scratch/impls"
same_text "one item, --derive" "impl quarn::Serialize
" "$scratch/impls"

# --item: a name that matches nothing, or more than one item.
run 2 --item Missing "$cases/items.rs"
same_text "no such item" "error: no struct, enum or union named \`Missing\` in cases/items.rs
note: items that a macro writes (macro_rules! or another) and items in function bodies are not seen
" "$scratch/err"
# An enum that a macro_rules! writes is not seen; the message says so, and
# where the name is written.
printf 'macro_rules! make {
    ($n:ident) => {
        #[derive(Serialize_repr)]
        #[repr(u8)]
        enum Made { A }
    };
}
make!(x);
' \
  >"$scratch/macro.rs"
run 2 --item Made "$scratch/macro.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "an item a macro writes" "error: no struct, enum or union named \`Made\` in macro.rs
note: items that a macro writes (macro_rules! or another) and items in function bodies are not seen
note: \`Made\` is written at macro.rs:5, inside a macro or a function body
" "$scratch/shown"
printf 'mod a {\n    #[derive(Serialize_repr)]\n    #[repr(u8)]\n    enum E { A }\n}\nmod b {\n    #[repr(u8)]\n    enum E { A }\n}\n' \
  >"$scratch/twice.rs"
run 2 --item E "$scratch/twice.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "ambiguous item" "error: \`E\` names more than one item; give the one meant by its path:
  enum a::E (twice.rs:4)
  enum b::E (twice.rs:8)
" "$scratch/shown"
run 0 --item b::E "$scratch/twice.rs"
grep -E '^impl' "$scratch/out" | sed -E 's/ for .*//' | paste -sd, >"$scratch/impls"
same_text "an item without our derives gets the first two" "impl quarn::Serialize,impl<'de> quarn::Deserialize<'de>
" "$scratch/impls"

# Tokens that cannot start an item, reported as rustc reports them: each
# stray `;` (with what the item before declares), else the first token of a
# run, after which the scan goes on at the next item; the items around them
# are still expanded, and the status is 2.
printf '#[derive(Serialize_repr)]\n#[repr(u8)]\nenum E { A };\nstruct S;;\nfn f() {} 1 + 2 fn g() {}\nmod m { pub -> }\nfoo bar\n#[derive(Serialize_repr)]\n#[repr(u8)]\nenum After { B }\n#[inline]\n' \
  >"$scratch/stray.rs"
run 2 "$scratch/stray.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
sed "s|$scratch/||" "$scratch/headings" >"$scratch/shown"
same_text "items around stray tokens" "// enum E (stray.rs:3)
// enum After (stray.rs:10)
" "$scratch/shown"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
same_text "stray tokens" 'error: expected item, found `;`
 --> stray.rs:3:13
  |
3 | enum E { A };
  |             ^
  |
  = help: enum declarations are not followed by a semicolon
  = help: remove this semicolon

error: expected item, found `;`
 --> stray.rs:4:10
  |
4 | struct S;;
  |          ^
  |
  = help: braced struct declarations are not followed by a semicolon
  = help: remove this semicolon

error: expected item, found `1`
 --> stray.rs:5:11
  |
5 | fn f() {} 1 + 2 fn g() {}
  |           ^ expected item
  |
  = note: for a full list of items that can appear in modules, see <https://doc.rust-lang.org/reference/items.html>

error: visibility `pub` is not followed by an item
 --> stray.rs:6:9
  |
6 | mod m { pub -> }
  |         ^^^ the visibility
  |
  = help: you likely meant to define an item, e.g., `pub fn foo() {}`

error: expected item, found `->`
 --> stray.rs:6:13
  |
6 | mod m { pub -> }
  |             ^^ expected item
  |
  = note: for a full list of items that can appear in modules, see <https://doc.rust-lang.org/reference/items.html>

error: expected one of `!` or `::`, found `bar`
 --> stray.rs:7:5
  |
7 | foo bar
  |     ^^^ expected one of `!` or `::`

error: expected item after attributes
  --> stray.rs:11:1
   |
11 | #[inline]
   | ^^^^^^^^^
' "$scratch/shown"
# A file of one item with a stray `;` after it: still expanded alone.
printf '#[repr(u8)]\nenum One { A };\n' >"$scratch/one_stray.rs"
run 2 --derive serialize "$scratch/one_stray.rs"
grep -c '^impl quarn::Serialize for One' "$scratch/out" >"$scratch/count" || true
same_text "one item and a stray" "1
" "$scratch/count"
grep -c '^error: expected item, found `;`' "$scratch/err" >"$scratch/count" || true
same_text "one item and a stray, the error" "1
" "$scratch/count"

# A word of a `quarn` attribute that no derive knows (a typo, another
# crate's word), on the enum, on a variant or through cfg_attr: a warning
# with its place that names the known words, on every item that is
# expanded (here in a listing); the status and the output are what they are
# without it.
printf '#[derive(Serialize_repr, Deserialize_repr)]\n#[repr(u8)]\n#[quarn(rename_all = "lowercase", catch_all)]\nenum Typo {\n    A = 1,\n    #[quarn(othr)]\n    B = 2,\n    #[cfg_attr(x, quarn(default, alternatives = [10]))]\n    C = 3,\n    #[quarn(other)]\n    D = 4,\n}\n#[derive(Serialize_repr)]\n#[repr(u8)]\nenum Plain { A }\n' \
  >"$scratch/words.rs"
run 0 "$scratch/words.rs"
sed 's/, catch_all//; /(othr)/d; s/default, //' "$scratch/words.rs" >"$scratch/known.rs"
grep -v '^// ' "$scratch/out" >"$scratch/with_words"
run 0 "$scratch/known.rs"
grep -v '^// ' "$scratch/out" >"$scratch/without"
same "unknown words change no output" "$scratch/without" "$scratch/with_words"
grep -q '^warning' "$scratch/err" && fail "known words warned about: $(cat "$scratch/err")"
run 0 "$scratch/words.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
known='`other`, `alternatives`, `rename`, `rename_all`, `human_readable`, `tag` and `content`'
same_text "unknown quarn words" "warning: unknown word \`catch_all\` in a \`quarn\` attribute
 --> words.rs:3:35
  |
3 | #[quarn(rename_all = \"lowercase\", catch_all)]
  |                                   ^^^^^^^^^ not known to any derive
  |
  = note: no derive reads it: the derives know $known

warning: unknown word \`othr\` in a \`quarn\` attribute
 --> words.rs:6:13
  |
6 |     #[quarn(othr)]
  |             ^^^^ not known to any derive
  |
  = note: no derive reads it: the derives know $known

warning: unknown word \`default\` in a \`quarn\` attribute
 --> words.rs:8:25
  |
8 |     #[cfg_attr(x, quarn(default, alternatives = [10]))]
  |                         ^^^^^^^ not known to any derive
  |
  = note: no derive reads it: the derives know $known

note: cfg is not evaluated: every variant is expanded, and no attribute that a cfg_attr adds is seen
 --> words.rs:8:5
  |
8 |     #[cfg_attr(x, quarn(default, alternatives = [10]))]
  |     ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ not evaluated
  |
  = note: the compiler drops a variant whose \`#[cfg]\` does not hold and reads what a \`#[cfg_attr]\` adds where its condition holds, so its expansion may differ
" "$scratch/shown"
# With --item too.
run 0 --item Typo "$scratch/words.rs"
grep -c '^warning: unknown word' "$scratch/err" >"$scratch/count" || true
same_text "unknown words with --item" "3
" "$scratch/count"

# A word with `-` for `_` is named whole, as written, with the known word
# suggested; known words where the derives pass over them (the wrong place,
# `other` with a value, a `quarn` attribute that is no list) are warned
# about too. None of it changes the output or the status.
printf '#[derive(Serialize_repr)]\n#[repr(u8)]\n#[quarn(human-readable = "names", other, rename = "x", rename-al)]\n#[quarn]\nenum Placed {\n    #[quarn(rename_all = "lowercase", human_readable = "names")]\n    A,\n    #[quarn(other = true)]\n    B,\n    #[quarn = "x"]\n    #[quarn(alternatives = [9], other(1))]\n    C,\n}\n' \
  >"$scratch/placed.rs"
run 0 "$scratch/placed.rs"
sed "s|$scratch/||" "$scratch/err" >"$scratch/shown"
cp "$scratch/out" "$scratch/with_words"
grep -E '^(warning|note|  = help)' "$scratch/shown" >"$scratch/heads" || true
same_text "words the derives pass over" "warning: unknown word \`human-readable\` in a \`quarn\` attribute
  = help: did you mean \`human_readable\`?
warning: \`other\` in a \`quarn\` attribute of the enum is read by no derive
warning: \`rename\` in a \`quarn\` attribute of the enum is read by no derive
warning: unknown word \`rename-al\` in a \`quarn\` attribute
warning: a \`quarn\` attribute that is no list is read by no derive
warning: \`rename_all\` in a \`quarn\` attribute of the variant is read by no derive
warning: \`human_readable\` in a \`quarn\` attribute of the variant is read by no derive
warning: \`other\` with a value in a \`quarn\` attribute is read by no derive
warning: a \`quarn\` attribute that is no list is read by no derive
warning: \`other\` with a value in a \`quarn\` attribute is read by no derive
" "$scratch/heads"
same_text "a word with - for _, in full" "warning: unknown word \`human-readable\` in a \`quarn\` attribute
 --> placed.rs:3:9
  |
3 | #[quarn(human-readable = \"names\", other, rename = \"x\", rename-al)]
  |         ^^^^^^^^^^^^^^ not known to any derive
  |
  = note: no derive reads it: the derives know $known
  = help: did you mean \`human_readable\`?

warning: \`other\` in a \`quarn\` attribute of the enum is read by no derive
 --> placed.rs:3:35
  |
3 | #[quarn(human-readable = \"names\", other, rename = \"x\", rename-al)]
  |                                   ^^^^^ ignored by every derive
  |
  = note: \`other\` is read on a variant
" <(sed -n 1,16p "$scratch/shown")
grep -A4 'no list' "$scratch/shown" | sed -n 1,5p >"$scratch/bare" || true
same_text "a quarn attribute that is no list, marked whole" "warning: a \`quarn\` attribute that is no list is read by no derive
 --> placed.rs:4:1
  |
4 | #[quarn]
  | ^^^^^^^^ ignored by every derive
" "$scratch/bare"
grep -m1 -A6 '^warning: `other` with a value' "$scratch/shown" >"$scratch/form" || true
same_text "other with a value, marked with it" "warning: \`other\` with a value in a \`quarn\` attribute is read by no derive
 --> placed.rs:8:13
  |
8 |     #[quarn(other = true)]
  |             ^^^^^^^^^^^^ ignored by every derive
  |
  = note: it is read as the word alone: \`#[quarn(other)]\`
" "$scratch/form"
sed 's/human-readable = "names", other, rename = "x", rename-al/label = "t"/; /^#\[quarn\]$/d; s/rename_all = "lowercase", human_readable = "names"/label = "t"/; s/other = true/label = "t"/; /#\[quarn = "x"\]/d; s/, other(1)//' \
  "$scratch/placed.rs" >"$scratch/placed_clean.rs"
run 0 "$scratch/placed_clean.rs"
same "passed-over words change no output" "$scratch/out" "$scratch/with_words"

# cfg on variants is not evaluated: the output keeps a variant the compiler
# drops, and the derives do not see what a cfg_attr adds. A note says so,
# once per item, on standard error; the status is what the derives give.
printf '#[derive(Into_repr)]\n#[repr(u8)]\nenum Cfg {\n    A = 1,\n    #[cfg(any())]\n    B = 10,\n    C,\n    #[quarn(other)]\n    U(u8),\n}\n#[derive(Into_repr)]\n#[repr(u8)]\nenum Attr {\n    A,\n    #[cfg_attr(all(), quarn(other))]\n    U(u8),\n}\n#[derive(Into_repr)]\n#[cfg(unix)]\n#[repr(u8)]\nenum Plain {\n    A,\n}\n' \
  >"$scratch/cfg.rs"
run 1 "$scratch/cfg.rs"
sed "s|$scratch/||; s/^ *-->/ -->/" "$scratch/err" | grep -E '^note|-->' >"$scratch/notes" || true
same_text "cfg on variants, noted" "note: cfg is not evaluated: every variant is expanded, and no attribute that a cfg_attr adds is seen
 --> cfg.rs:5:5
note: cfg is not evaluated: every variant is expanded, and no attribute that a cfg_attr adds is seen
 --> cfg.rs:15:5
 --> cfg.rs:16:5
" "$scratch/notes"

finish
