# Readable output: the layout of the generated impls, and how far rustfmt
# agrees with it (--help promises no more than this shows).
source "$(dirname "$0")/common.bash"

run 0 "$cases/small.rs"
same "readable impls" "$cases/small.expected.rs" "$scratch/out"
run 0 "$cases/names.rs"
same "names mode" "$cases/names.expected.rs" "$scratch/out"
run 0 "$cases/alternatives.rs"
same "alternatives" "$cases/alternatives.expected.rs" "$scratch/out"

if ! command -v rustfmt >/dev/null; then
  echo "rustfmt not found; skipping the rustfmt comparisons"
  finish
  exit 77
fi

# Each enum's output must be accepted by rustfmt and, for `same` cases, already
# be what rustfmt makes of it, except for the comma that rustfmt adds after
# Serialize_repr's where clause (the printer keeps the tokens as the derive
# returned them). Names past rustfmt's line limit make it wrap match arms in
# blocks, which would add tokens; those outputs only have to be accepted. The
# cases cover the three mismatch-message shapes, a fallback variant, names at
# the limit of one-line arms, deprecated items (an outer attribute on the
# impl), discriminant expressions and a rejected enum. An enum of 65,536
# variants takes the mismatch message's other shape, with an array rustfmt
# breaks one element per line; that output only has to be accepted. So does
# names mode's: rustfmt puts its long match arms in blocks.
near=VariantNameOf19Chr
near2=VariantNameOf19Ch2
long=VariantWithAVeryLongNameThatPushesTheMatchArmPastTheLineLimitOfRustfmt
while IFS='|' read -r mode status label item; do
  printf '%s\n' "$item" >"$scratch/item.rs"
  run "$status" "$scratch/item.rs"
  sed -E 's/^( +S: quarn::Serializer)$/\1,/' "$scratch/out" >"$scratch/printed.rs"
  if ! rustfmt --edition 2021 --emit stdout --quiet "$scratch/printed.rs" \
    >"$scratch/formatted.rs" 2>"$scratch/rustfmt.err"; then
    fail "rustfmt rejects the output for $label"
    cat "$scratch/rustfmt.err" "$scratch/printed.rs" >&2
    continue
  fi
  if [[ $mode == same ]]; then
    same "rustfmt layout, $label" "$scratch/formatted.rs" "$scratch/printed.rs"
  fi
done <<EOF_CASES
same|0|one variant|#[repr(u8)] enum E { A }
same|0|two variants|#[repr(i64)] enum Sign { Minus = -1, Plus = 1 }
same|0|four variants|#[repr(u16)] enum Four { A, B, C, D }
same|0|fallback|#[repr(u8)] enum F { A, #[quarn(other)] B, C }
same|0|names at the limit|#[repr(u32)] enum L { $near, r#$near2 }
same|1|rejected item|#[repr(u8)] enum R { A, B(u8) }
same|0|deprecated|#[deprecated(note = "use New")] #[repr(u8)] enum Old { A = 1, #[deprecated] B }
same|0|expressions|#[repr(i32)] enum X { A = -(1 << 3), B = 2 + 3 * 4, C = i32::MAX }
accept|0|65,536 variants|#[repr(u16)] enum All { $(seq -f 'V%g' 0 65535 | paste -sd,) }
accept|0|names mode|#[repr(u8)] #[quarn(human_readable = "names")] enum C { R = 1, #[quarn(rename = "v")] G }
accept|0|names mode, fallback|#[repr(i8)] #[quarn(human_readable = "names", rename_all = "kebab-case")] enum F { A, #[quarn(other)] NotKnown }
accept|0|names mode, holding|#[repr(u128)] #[quarn(human_readable = "names")] enum H { A, #[quarn(other)] O(u128) }
same|0|alternatives|#[repr(i8)] enum Alt { #[quarn(alternatives = [2, -4..0, 10..=12])] A = 1, B }
accept|0|alternatives, fallbacks|#[repr(u8)] enum Alt { #[quarn(alternatives = [7])] A, #[quarn(other)] O(u8) }
accept|0|names past the limit|#[repr(u32)] enum Name$long { A, $long, B }
EOF_CASES

finish
