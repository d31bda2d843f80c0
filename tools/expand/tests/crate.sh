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

# `#[cfg_attr(..., path = "...")]`, nested ones too: the condition is not
# evaluated, so every named file that exists is read as the module, in
# source order, and a named file that is missing is passed over as long as
# one is read. The module's own file is read too where it exists.
plat=$scratch/plat
mkdir -p "$plat"
enum='#[derive(Serialize_repr)]\n#[repr(u8)]\npub enum %s { A }\n'
printf '#[cfg_attr(unix, path = "sys_unix.rs")]\n#[cfg_attr(windows, path = "sys_windows.rs")]\nmod sys;\n#[cfg_attr(a, cfg_attr(b, path = "deep_file.rs"))]\nmod deep;\n#[cfg_attr(target_os = "none", path = "missing.rs")]\nmod own;\n#[cfg_attr(unix, path = "gone.rs")]\nmod neither;\n' \
  >"$plat/lib.rs"
# shellcheck disable=SC2059
for name in sys_unix sys_windows deep_file own; do printf "$enum" "${name^}" >"$plat/$name.rs"; done
run 2 "$plat/lib.rs"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "cfg_attr paths" "// enum sys::Sys_unix ($plat/sys_unix.rs:3)
// enum sys::Sys_windows ($plat/sys_windows.rs:3)
// enum deep::Deep_file ($plat/deep_file.rs:3)
// enum own::Own ($plat/own.rs:3)
" "$scratch/headings"
sed "s|$scratch/||g" "$scratch/err" >"$scratch/shown"
same_text "cfg_attr paths, none there" 'error: file not found for module `neither`
 --> plat/lib.rs:9:1
  |
9 | mod neither;
  | ^^^^^^^^^^^^
  |
  = help: to create the module `neither`, create file "plat/neither.rs" or "plat/neither/mod.rs"
' "$scratch/shown"

# What rustc refuses as a module's file, in its words where it has them: a
# path attribute that is not one plain string literal (marked where rustc
# marks it), a directory, a NUL in the name; and what it would hang on,
# refused at once: a device, a FIFO.
odd=$scratch/odd
mkdir -p "$odd/dir.rs"
mkfifo "$odd/fifo.rs"
# shellcheck disable=SC2059
printf "$enum" Real >"$odd/real.rs"
printf '#[path = b"real.rs"]\nmod bytes;\n#[path = "real.rs"suffix]\nmod suffixed;\n#[cfg_attr(unix, path = 1)]\nmod number;\n#[path]\nmod bare;\n#[path = "dir.rs"]\nmod dir;\n#[path = "real\\0.rs"]\nmod nul;\n#[path = "/dev/zero"]\nmod zero;\n#[path = "fifo.rs"]\nmod fifo;\n#[path = "real.rs"]\nmod real;\n' \
  >"$odd/lib.rs"
got=0
timeout 60 "$tool" "$odd/lib.rs" >"$scratch/out" 2>"$scratch/err" || got=$?
[[ $got == 2 ]] || fail "refused module files: exited with $got, expected 2"
sed "s|$scratch/||g" "$scratch/err" >"$scratch/shown"
same_text "refused module files" 'error: malformed `path` attribute input
 --> odd/lib.rs:1:1
  |
1 | #[path = b"real.rs"]
  | ^^^^^^^^^^^^^^^^^^^^ help: must be of the form: `#[path = "file"]`
  |
  = note: for more information, visit <https://doc.rust-lang.org/reference/items/modules.html#the-path-attribute>

error: malformed `path` attribute input
 --> odd/lib.rs:3:1
  |
3 | #[path = "real.rs"suffix]
  | ^^^^^^^^^^^^^^^^^^^^^^^^^ help: must be of the form: `#[path = "file"]`
  |
  = note: for more information, visit <https://doc.rust-lang.org/reference/items/modules.html#the-path-attribute>

error: malformed `path` attribute input
 --> odd/lib.rs:5:18
  |
5 | #[cfg_attr(unix, path = 1)]
  |                  ^^^^^^^^ help: must be of the form: `#[path = "file"]`
  |
  = note: for more information, visit <https://doc.rust-lang.org/reference/items/modules.html#the-path-attribute>

error: malformed `path` attribute input
 --> odd/lib.rs:7:1
  |
7 | #[path]
  | ^^^^^^^ help: must be of the form: `#[path = "file"]`
  |
  = note: for more information, visit <https://doc.rust-lang.org/reference/items/modules.html#the-path-attribute>

error: couldn'"'"'t read `odd/dir.rs`: Is a directory
  --> odd/lib.rs:10:1
   |
10 | mod dir;
   | ^^^^^^^^

error: couldn'"'"'t read `odd/real␀.rs`: file name contained an unexpected NUL byte
  --> odd/lib.rs:12:1
   |
12 | mod nul;
   | ^^^^^^^^

error: couldn'"'"'t read `/dev/zero`: not a regular file (a character device)
  --> odd/lib.rs:14:1
   |
14 | mod zero;
   | ^^^^^^^^^

error: couldn'"'"'t read `odd/fifo.rs`: not a regular file (a FIFO)
  --> odd/lib.rs:16:1
   |
16 | mod fifo;
   | ^^^^^^^^^
' "$scratch/shown"
grep '^// ' "$scratch/out" >"$scratch/headings" || true
same_text "refused module files, the rest expanded" "// enum real::Real ($odd/real.rs:3)
" "$scratch/headings"

# A symbolic link to itself is no missing file, by #[path] or where m.rs is
# looked for: the error says what is wrong with it. A newline in a file name
# does not break the heading or a message: controls show as their pictures,
# as rustc shows them. FILE itself may be a pipe, as standard input may.
if $native; then
  links=$scratch/links
  mkdir -p "$links"
  ln -s loop.rs "$links/loop.rs"
  ln -s itself.rs "$links/itself.rs"
  # shellcheck disable=SC2059
  printf "$enum" Newline >"$links/new"$'\n'"line.rs"
  printf '#[path = "loop.rs"]\nmod looped;\nmod itself;\n#[path = "new\\nline.rs"]\nmod newline;\n' \
    >"$links/lib.rs"
  run 2 "$links/lib.rs"
  grep '^// ' "$scratch/out" >"$scratch/headings" || true
  same_text "a newline in a file name" "// enum newline::Newline ($links/new␊line.rs:3)
" "$scratch/headings"
  sed "s|$scratch/||g" "$scratch/err" >"$scratch/shown"
  same_text "symbolic link loops" 'error: couldn'"'"'t read `links/loop.rs`: Too many levels of symbolic links
 --> links/lib.rs:2:1
  |
2 | mod looped;
  | ^^^^^^^^^^^

error: couldn'"'"'t read `links/itself.rs`: Too many levels of symbolic links
 --> links/lib.rs:3:1
  |
3 | mod itself;
  | ^^^^^^^^^^^
' "$scratch/shown"
  got=0
  timeout 60 "$tool" --derive serialize <(cat "$cases/small.rs") >"$scratch/out" 2>"$scratch/err" ||
    got=$?
  [[ $got == 0 ]] || fail "FILE as a pipe: exited with $got: $(head -1 "$scratch/err")"
fi

finish
