/*
 * Turns one derive request into output tokens. The input is parsed whole first, and the derive and
 * whether tagging is on then pick the generator. An error from the parse or the conversion check
 * becomes a compile_error! invocation returned in place of the implementation, so callers get a
 * token stream either way.
 */
#include "entry/derive.hpp"

#include "generate/generate.hpp"
#include "syntax/expect.hpp"

namespace quarn_repr {

namespace {
// Needs static storage: the table's views keep only its address and length.
constexpr Str quarn_helper[] = {"quarn"};
constexpr DeriveDeclaration table[] = {
    {"Serialize_repr", {}, "derive_serialize"},
    {"Deserialize_repr", quarn_helper, "derive_deserialize"},
    {"Into_repr", quarn_helper, "derive_into"},
    {"TryFrom_repr", quarn_helper, "derive_try_from"},
};
}  // namespace

View<const DeriveDeclaration> declarations() { return table; }

Result<Input> parse_whole(const TokenStream& input) {
  return parse_all(Cursor(input, call_site), [](Cursor& c, Leftovers&) { return parse(c); });
}

TokenStream compile_error_tokens(const Error& error) {
  TokenStream ts;
  ts.ident("compile_error", error.start);
  ts.punct('!', Spacing::alone, error.start);
  // Braces let the invocation stand as an item without a trailing semicolon.
  ts.begin_group(Delim::brace, error.end);
  ts.string_literal(error.message, error.end);
  ts.end_group(error.end, error.end);
  return ts;
}

TokenStream expand(Derive derive, const TokenStream& input) {
  auto parsed = parse_whole(input);
  // Must come before parsed is dereferenced, as a failed parse holds no Input.
  if (!parsed) return compile_error_tokens(parsed.error());
  const bool tagged = parsed->tagging.on;
  switch (derive) {
    case Derive::serialize:
      return tagged ? generate_tagged_serialize(*parsed) : generate_serialize(*parsed);
    case Derive::deserialize:
      return tagged ? generate_tagged_deserialize(*parsed) : generate_deserialize(*parsed);
    case Derive::into:
    case Derive::try_from: {
      // Only a tagged input can be refused here; an untagged one goes straight to its generator.
      const Status plain =
          tagged ? check_conversion(*parsed, derive == Derive::into ? "Into_repr" : "TryFrom_repr")
                 : Status(Ok{});
      if (!plain) return compile_error_tokens(plain.error());
      return derive == Derive::into ? generate_into(*parsed) : generate_try_from(*parsed);
    }
  }
  return TokenStream();  // every Derive is handled above
}

}  // namespace quarn_repr
