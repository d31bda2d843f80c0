# The lexer against the compiler: every file in differential/ is one
# `token_dump::dump! { ... }` call. rustc hands the braces' contents to the
# dumper proc-macro (tests/token-dump), which writes them in the listing of
# lexer/listing.hpp; `--lex` lists the same file, and inside the call's
# braces the two must be identical, spans included.
source "$(dirname "$0")/common.bash"

if ! command -v cargo >/dev/null; then
  echo "cargo not found; skipping the comparison with rustc"
  exit 77
fi

corpus=$PWD/differential
dumper=$(cd ../../../tests/token-dump && pwd)
crate=$scratch/crate
mkdir -p "$crate/src" "$scratch/dump"
cat >"$crate/Cargo.toml" <<TOML
[package]
name = "differential-corpus"
version = "0.0.0"
edition = "2021"
publish = false

[workspace]

[dependencies]
token-dump = { path = "$dumper" }
TOML
for file in "$corpus"/*.rs; do
  printf '#[path = "%s"]\nmod %s;\n' "$file" "$(basename "$file" .rs)"
done >"$crate/src/lib.rs"

# One build of the dumper and all corpus files; `check` is enough to expand.
if ! TOKEN_DUMP_OUT=$scratch/dump CARGO_TARGET_DIR=$scratch/target \
  cargo check --offline --quiet --manifest-path "$crate/Cargo.toml" 2>"$scratch/cargo.err"; then
  sed 's/^/  cargo: /' "$scratch/cargo.err" >&2
  fail "the corpus does not build"
  finish
fi

for file in "$corpus"/*.rs; do
  name=$(basename "$file" .rs)
  if [[ ! -f $scratch/dump/$name.tokens ]]; then
    fail "$name: the dumper wrote nothing"
    continue
  fi
  run 0 --lex "$file"
  # Only what is inside the braces: drop `token_dump :: dump !`, the group
  # line and its end.
  sed '1,6d;$d' "$scratch/out" >"$scratch/lexed"
  same "$name.rs: rustc (expected) against --lex (actual)" "$scratch/dump/$name.tokens" \
    "$scratch/lexed"
done

finish
