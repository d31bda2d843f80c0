// impl<'de> quarn::Deserialize<'de> for #ident {
//     #[allow(clippy::use_self)]
//     fn deserialize<D>(deserializer: D) -> core::result::Result<Self, D::Error>
//     where
//         D: quarn::Deserializer<'de>,
//     {
//         struct discriminant;
//         #[allow(non_upper_case_globals)]
//         impl discriminant {
//             const #variant: #repr = #ident::#variant as #repr;          (per variant)
//         }
//         match <#repr as quarn::Deserialize>::deserialize(deserializer)? {
//             discriminant::#variant => core::result::Result::Ok(#ident::#variant),  (per variant)
//             other => core::result::Result::Ok(#ident::#fallback),       (with a fallback)
//             other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
//                 #message, other, discriminant::#variant ...))),         (without one)
//         }
//     }
// }
#include <string>

#include "generate/emit.hpp"
#include "generate/generate.hpp"

namespace quarn_repr {

namespace {

// One placeholder for the value read, one for each accepted value.
std::string mismatch_message(std::size_t n) {
  if (n == 1) return "invalid value: {}, expected {}";
  if (n == 2) return "invalid value: {}, expected {} or {}";
  std::string message = "invalid value: {}, expected one of: {}";
  message.reserve(message.size() + 4 * (n - 1));
  for (std::size_t i = 1; i < n; ++i) message += ", {}";
  return message;
}

}  // namespace

TokenStream generate_deserialize(const Input& input) {
  using namespace emit;
  // Inside the method these fixed names would shadow an enum of that name.
  const std::string_view d = unclashing("D", "__D", input.ident);
  const std::string_view disc = unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();

  TokenStream ts;
  // Every variant adds 39 entries: 11 in its constant, 23 in its arm (the
  // arm's group counts its end entry) and 5 in the message's arguments.
  ts.reserve(39 * n + 128, 0);
  word(ts, "impl");
  ts.punct('<');
  lifetime(ts, "de");
  ts.punct('>');
  path(ts, {"quarn", "Deserialize"});
  ts.punct('<');
  lifetime(ts, "de");
  ts.punct('>');
  word(ts, "for");
  copy(ts, input.ident);
  ts.begin_group(Delim::brace);
  {
    method_head(ts, "deserialize", d);
    ts.begin_group(Delim::paren);
    word(ts, local::deserializer);
    ts.punct(':');
    word(ts, d);
    ts.end_group();
    ts.op("->");
    path(ts, {"core", "result", "Result"});
    ts.punct('<');
    word(ts, "Self");
    ts.punct(',');
    path(ts, {d, "Error"});
    ts.punct('>');
    word(ts, "where");
    word(ts, d);
    ts.punct(':');
    path(ts, {"quarn", "Deserializer"});
    ts.punct('<');
    lifetime(ts, "de");
    ts.punct('>');
    ts.punct(',');
    ts.begin_group(Delim::brace);
    {
      word(ts, "struct");
      word(ts, disc);
      ts.punct(';');
      allow(ts, {"non_upper_case_globals"});
      word(ts, "impl");
      word(ts, disc);
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        word(ts, "const");
        copy(ts, v.ident);
        ts.punct(':');
        copy(ts, input.repr);
        ts.punct('=');
        variant_path(ts, input.ident, v.ident);
        word(ts, "as");
        copy(ts, input.repr);
        ts.punct(';');
      }

      ts.end_group();
      word(ts, "match");
      ts.punct('<');
      copy(ts, input.repr);
      word(ts, "as");
      path(ts, {"quarn", "Deserialize"});
      ts.punct('>');
      ts.op("::");
      word(ts, "deserialize");
      ts.begin_group(Delim::paren);
      word(ts, local::deserializer);
      ts.end_group();
      ts.punct('?');
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        word(ts, disc);
        ts.op("::");
        copy(ts, v.ident);
        ts.op("=>");
        path(ts, {"core", "result", "Result", "Ok"});
        ts.begin_group(Delim::paren);
        variant_path(ts, input.ident, v.ident);
        ts.end_group();
        ts.punct(',');
      }
      word(ts, local::other);
      ts.op("=>");
      if (input.fallback_variant) {
        path(ts, {"core", "result", "Result", "Ok"});
        ts.begin_group(Delim::paren);
        variant_path(ts, input.ident, input.fallback_variant->ident);
        ts.end_group();
      } else {
        path(ts, {"core", "result", "Result", "Err"});
        ts.begin_group(Delim::paren);
        path(ts, {"quarn", "de", "Error", "custom"});
        ts.begin_group(Delim::paren);
        word(ts, "format_args");
        ts.punct('!');
        ts.begin_group(Delim::paren);
        ts.string_literal(mismatch_message(n));
        ts.punct(',');
        word(ts, local::other);
        for (const Variant& v : input.variants) {
          ts.punct(',');
          word(ts, disc);
          ts.op("::");
          copy(ts, v.ident);
        }
        ts.end_group();
        ts.end_group();
        ts.end_group();
      }
      ts.punct(',');

      ts.end_group();
    }
    ts.end_group();
  }
  ts.end_group();
  return ts;
}

}  // namespace quarn_repr
