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
4  |     High(u8),
   |     ^^^^
' "$scratch/err"

run 1 --tokens --derive serialize "$cases/tuple.rs"
same_text "rejected, tokens at the variant" 'ident compile_error 4:5-4:9
punct ! alone 4:5-4:9
group { 4:5-4:9
  literal "must be a unit variant" 4:5-4:9
end }
' "$scratch/out"

# An error at the call site has no source line to show.
printf '#[repr(u8)]\nstruct NotAnEnum;\n' >"$scratch/struct.rs"
stdin="$scratch/struct.rs" run 1 --derive deserialize -
same_text "call site, readable" 'compile_error! { "input must be an enum" }
' "$scratch/out"
same_text "call site, diagnostic" 'error: input must be an enum
  --> <stdin> (call site)
' "$scratch/err"

# Columns count characters; the caret line reuses the source line's tabs, a
# group's span is underlined whole, and the gutter widens for line 10.
run 1 --derive serialize "$cases/wide.rs"
same_text "caret under a group" "error: unexpected token
  --> cases/wide.rs:10:27
   |
10 | $(printf '\t')#[doc = \"ü\"] #[repr(align(4))]
   | $(printf '\t')                         ^^^
" "$scratch/err"

# An accepted enum leaves stderr empty.
run 0 --derive serialize "$cases/small.rs"
[[ -s $scratch/err ]] && fail "accepted enum wrote to stderr: $(cat "$scratch/err")"

finish
