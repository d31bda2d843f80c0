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
  // 13 entries per variant and 92 around them at most (85, and 7 for the
  // allow attribute); the pool holds each name once, and the fixed words.
  const std::size_t n = input.variants.size();
  ts.reserve(13 * n + 92,
             variant_text(input) + input.ident.text.size() + input.repr.text.size() + 256);
  const Name self = keep(ts, input.ident);
  const Name repr = keep(ts, input.repr);
  const Text as = ts.keep("as");
  impl_attrs(ts, input);
  ts.ident("impl");
  path(ts, {"quarn", "Serialize"});
  ts.ident("for");
  copy(ts, self);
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
      copy(ts, repr);
      ts.punct('=');
      ts.ident("match");
      ts.punct('*');
      ts.ident("self");
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        const Name variant = keep(ts, v.ident);
        variant_path(ts, self, variant);
        ts.op("=>");
        variant_path(ts, self, variant);
        ts.ident(as);
        copy(ts, repr);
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
