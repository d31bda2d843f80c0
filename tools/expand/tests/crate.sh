# A crate: `mod name;` followed to its file as the compiler finds it
# (name.rs, name/mod.rs, under the directory of a file that is not a mod.rs,
# `#[path]`, inline modules adding to the directory), in source order; the
# errors the compiler gives for modules it cannot load, and what is still
# expanded after them.
source "$(dirname "$0")/common.bash"

src=crate/src
run 1 "$src/lib.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "every derive of the crate, in source order" "// enum levels::detail::Detail ($src/levels/detail.rs:3)
// enum levels::Level ($src/levels.rs:6)
// enum shapes::corner::Corner ($src/shapes/corner.rs:3)
// enum shapes::Shape ($src/shapes/mod.rs:7)
// enum moved::sibling::Sibling ($src/elsewhere/sibling.rs:3)
// enum moved::Level ($src/elsewhere/renamed.rs:6)
// enum Top ($src/lib.rs:15)
// enum inline::Inner ($src/lib.rs:41)
// enum inline::deeper::Deep ($src/lib.rs:49)
// enum inline::deeper::leaf::Leaf ($src/inline/deeper/leaf.rs:3)
// enum via_dir::thing::Thing ($src/other_dir/thing.rs:3)
" "$scratch/headings"
# The rejected item's error comes first on stderr, once for its two derives,
# located in its own file.
awk 'NF == 0 { exit } { print }' "$scratch/err" >"$scratch/first"
same_text "the rejected item, in its module file" "error: must be a unit variant
 --> $src/shapes/mod.rs:9:5
  |
9 |     Square(u8),
  |     ^^^^^^
  |
  = note: in \`enum shapes::Shape\`
" "$scratch/first"
grep -c '^error: must be a unit variant' "$scratch/err" >"$scratch/count" || true
same_text "reported once" "1
" "$scratch/count"

# A module's block is what --item shows for it, by its path.
awk -v dir="$scratch" '/^\/\/ /{n++; f=dir "/block" n; printf "" >f; next} n{print >>f}' \
  "$scratch/out"
sed -i '$d' "$scratch/block6"
run 0 --item moved::Level "$src/lib.rs"
same "block of moved::Level" "$scratch/out" "$scratch/block6"
run 2 --item Level "$src/lib.rs"
same_text "Level is in two modules" "error: \`Level\` names more than one item; give the one meant by its path:
  enum levels::Level ($src/levels.rs:6)
  enum moved::Level ($src/elsewhere/renamed.rs:6)
" "$scratch/err"

# A module file given alone: its modules are under the directory named
# after it. A module without anything of ours says so.
run 0 "$src/levels.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "a module file" "// enum detail::Detail ($src/levels/detail.rs:3)
// enum Level ($src/levels.rs:6)
" "$scratch/headings"
run 0 "$src/plain.rs"
same_text "a module with nothing of ours" "nothing in $src/plain.rs derives Serialize_repr, Deserialize_repr, Into_repr or TryFrom_repr
" "$scratch/err"
[[ -s $scratch/out ]] && fail "nothing of ours: wrote to stdout"

# Modules that cannot be loaded: the compiler's error at the declaration;
# the rest of the crate is still expanded, and the status is 2.
bad=$scratch/bad
mkdir -p "$bad/two" "$bad/cycle"
good='#[derive(Serialize_repr)]\n#[repr(u8)]\nenum Good { A }\n'
# A missing file under #[cfg(...)] is a module the condition may leave out.
printf "mod gone;\nmod two;\n#[path = \"cycle/a.rs\"]\nmod a;\nmod lexes;\nmod bytes;\n#[cfg(windows)]\nmod maybe;\n$good" >"$bad/lib.rs"
: >"$bad/two.rs"
: >"$bad/two/mod.rs"
printf '#[path = "b.rs"]\nmod b;\n' >"$bad/cycle/a.rs"
printf '#[path = "a.rs"]\nmod a;\n' >"$bad/cycle/b.rs"
printf 'enum E { A ) }\n' >"$bad/lexes.rs"
printf '// \xff\n' >"$bad/bytes.rs"
run 2 "$bad/lib.rs"
sed "s|$scratch/||g" "$scratch/err" >"$scratch/shown"
same_text "modules that cannot be loaded" 'error: file not found for module `gone`
 --> bad/lib.rs:1:1
  |
1 | mod gone;
  | ^^^^^^^^^
  |
  = help: to create the module `gone`, create file "bad/gone.rs" or "bad/gone/mod.rs"

error: file for module `two` found at both "bad/two.rs" and "bad/two/mod.rs"
 --> bad/lib.rs:2:1
  |
2 | mod two;
  | ^^^^^^^^
  |
  = help: delete or rename one of them to remove the ambiguity

error: circular modules: bad/cycle/a.rs -> bad/cycle/b.rs -> bad/cycle/a.rs
 --> bad/cycle/b.rs:2:1
  |
2 | mod a;
  | ^^^^^^

error: mismatched closing delimiter `)`
 --> bad/lexes.rs:1:12
  |
1 | enum E { A ) }
  |            ^

error: couldn'"'"'t read `bad/bytes.rs`: stream did not contain valid UTF-8
 --> bad/bytes.rs:1:4
  |
1 | // �
  |    ^ byte `255` is not valid utf-8
' "$scratch/shown"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "expanded all the same" "// enum Good ($bad/lib.rs:11)
" "$scratch/headings"

# Inline modules nested past any real crate's depth are reported, not read.
{
  for _ in $(seq 300); do printf 'mod m { '; done
  printf '#[derive(Serialize_repr)] #[repr(u8)] enum Deep { A }'
  for _ in $(seq 300); do printf ' }'; done
  printf '\n'
} >"$scratch/deep.rs"
run 2 "$scratch/deep.rs"
head -1 "$scratch/err" >"$scratch/first"
same_text "nesting bound" 'error: modules nested more than 256 deep: `m` is not read
' "$scratch/first"

finish
