#include "entry/derive.hpp"

#include "generate/generate.hpp"
#include "syntax/expect.hpp"

namespace quarn_repr {

namespace {
constexpr Str deserialize_helpers[] = {"quarn"};
constexpr DeriveDeclaration table[] = {
    {"Serialize_repr", {}, "derive_serialize"},
    {"Deserialize_repr", deserialize_helpers, "derive_deserialize"},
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
  ts.begin_group(Delim::brace, error.end);
  ts.string_literal(error.message, error.end);
  ts.end_group(error.end, error.end);
  return ts;
}

TokenStream expand(Derive derive, const TokenStream& input) {
  auto parsed = parse_whole(input);
  if (!parsed) return compile_error_tokens(parsed.error());
  return derive == Derive::serialize ? generate_serialize(*parsed) : generate_deserialize(*parsed);
}

}  // namespace quarn_repr
