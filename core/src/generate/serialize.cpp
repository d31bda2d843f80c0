// impl quarn::Serialize for #ident {
//     #[allow(clippy::use_self)]
//     fn serialize<S>(&self, serializer: S) -> core::result::Result<S::Ok, S::Error>
//     where
//         S: quarn::Serializer
//     {
//         let value: #repr = match *self {
//             #ident::#variant => #ident::#variant as #repr,   (per variant)
//         };
//         quarn::Serialize::serialize(&value, serializer)
//     }
// }
#include "generate/emit.hpp"
#include "generate/generate.hpp"

namespace quarn_repr {

TokenStream generate_serialize(const Input& input) {
  using namespace emit;
  // An enum named `S` would be shadowed by the method's type parameter.
  const std::string_view s = unclashing("S", "__S", input.ident);

  TokenStream ts;
  ts.reserve(13 * input.variants.size() + 64, 0);
  word(ts, "impl");
  path(ts, {"quarn", "Serialize"});
  word(ts, "for");
  copy(ts, input.ident);
  ts.begin_group(Delim::brace);
  {
    method_head(ts, "serialize", s);
    ts.begin_group(Delim::paren);
    ts.punct('&');
    word(ts, "self");
    ts.punct(',');
    word(ts, local::serializer);
    ts.punct(':');
    word(ts, s);
    ts.end_group();
    ts.op("->");
    path(ts, {"core", "result", "Result"});
    ts.punct('<');
    path(ts, {s, "Ok"});
    ts.punct(',');
    path(ts, {s, "Error"});
    ts.punct('>');
    word(ts, "where");
    word(ts, s);
    ts.punct(':');
    path(ts, {"quarn", "Serializer"});
    ts.begin_group(Delim::brace);
    {
      word(ts, "let");
      word(ts, local::value);
      ts.punct(':');
      copy(ts, input.repr);
      ts.punct('=');
      word(ts, "match");
      ts.punct('*');
      word(ts, "self");
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        variant_path(ts, input.ident, v.ident);
        ts.op("=>");
        variant_path(ts, input.ident, v.ident);
        word(ts, "as");
        copy(ts, input.repr);
        ts.punct(',');
      }

      ts.end_group();
      ts.punct(';');
      path(ts, {"quarn", "Serialize", "serialize"});
      ts.begin_group(Delim::paren);
      ts.punct('&');
      word(ts, local::value);
      ts.punct(',');
      word(ts, local::serializer);
      ts.end_group();
    }
    ts.end_group();
  }
  ts.end_group();
  return ts;
}

}  // namespace quarn_repr
