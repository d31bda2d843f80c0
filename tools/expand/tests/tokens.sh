# `--tokens`: the token-per-line listing, its spans and the derive order.
source "$(dirname "$0")/common.bash"

# Spans count characters (the enum has non-ASCII and raw identifiers), the
# doc comment and the fallback marker change nothing in Serialize_repr.
run 0 --tokens --derive serialize "$cases/small.rs"
same "serialize tokens" "$cases/small.serialize.tokens" "$scratch/out"

# Standard input gives the same listing, spans included.
stdin="$cases/small.rs" run 0 --tokens --derive=serialize -
same "serialize tokens from stdin" "$cases/small.serialize.tokens" "$scratch/out"

# Both derives: Serialize_repr's stream first, then Deserialize_repr's.
run 0 --tokens --derive deserialize "$cases/small.rs"
cat "$cases/small.serialize.tokens" "$scratch/out" >"$scratch/both"
run 0 --tokens "$cases/small.rs"
same "default is both, serialize first" "$scratch/both" "$scratch/out"

# Lifetimes and string literals as the deserialize impl has them: the
# apostrophe is joint punctuation, the literal is its source text.
printf '#[repr(i8)]\nenum One {\n    Only = -1,\n}\n' >"$scratch/one.rs"
run 0 --tokens --derive deserialize "$scratch/one.rs"
sed -n '1,4p' "$scratch/out" >"$scratch/head"
same_text "impl<'de> header" "ident impl call_site
punct < alone call_site
punct ' joint call_site
ident de call_site
" "$scratch/head"
grep -c '^            literal "invalid value: {}, expected {}" call_site$' "$scratch/out" \
  >"$scratch/count" || true
same_text "mismatch literal, once, six groups deep" "1
" "$scratch/count"
grep -c ' 2:6-2:9$' "$scratch/out" >"$scratch/count" || true
same_text "enum name keeps its span at every copy" "3
" "$scratch/count"

finish
