// #[allow(deprecated)]                    (with a deprecated enum or variant)
// impl quarn::Serialize for #ident {
//     #[allow(clippy::use_self)]
//     fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
//     where
//         S: quarn::Serializer
//     {
//         let __value: #repr = match *self {
//             #ident::#variant => #ident::#variant as #repr,   (per variant)
//         };
//         quarn::Serialize::serialize(&__value, __serializer)
//     }
// }
// `S` is `__S` when the enum itself is named `S`.
#include "generate/emit.hpp"
#include "generate/generate.hpp"

namespace quarn_repr {

TokenStream generate_serialize(const Input& input) {
  using namespace emit;
  // An enum named `S` would be shadowed by the method's type parameter.
  const Str s = unclashing("S", "__S", input.ident);

  TokenStream ts;
  ts.reserve(13 * input.variants.size() + 64, 0);
  impl_attrs(ts, input);
  ts.ident("impl");
  path(ts, {"quarn", "Serialize"});
  ts.ident("for");
  copy(ts, input.ident);
  ts.begin_group(Delim::brace);
  {
    method_head(ts, "serialize", s);
    ts.begin_group(Delim::paren);
    ts.punct('&');
    ts.ident("self");
    ts.punct(',');
    ts.ident(local::serializer);
    ts.punct(':');
    ts.ident(s);
    ts.end_group();
    ts.op("->");
    path(ts, {"core", "result", "Result"});
    ts.punct('<');
    path(ts, {s, "Ok"});
    ts.punct(',');
    path(ts, {s, "Error"});
    ts.punct('>');
    ts.ident("where");
    ts.ident(s);
    ts.punct(':');
    path(ts, {"quarn", "Serializer"});
    ts.begin_group(Delim::brace);
    {
      ts.ident("let");
      ts.ident(local::value);
      ts.punct(':');
      copy(ts, input.repr);
      ts.punct('=');
      ts.ident("match");
      ts.punct('*');
      ts.ident("self");
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        variant_path(ts, input.ident, v.ident);
        ts.op("=>");
        variant_path(ts, input.ident, v.ident);
        ts.ident("as");
        copy(ts, input.repr);
        ts.punct(',');
      }

      ts.end_group();
      ts.punct(';');
      path(ts, {"quarn", "Serialize", "serialize"});
      ts.begin_group(Delim::paren);
      ts.punct('&');
      ts.ident(local::value);
      ts.punct(',');
      ts.ident(local::serializer);
      ts.end_group();
    }
    ts.end_group();
  }
  ts.end_group();
  return ts;
}

}  // namespace quarn_repr
