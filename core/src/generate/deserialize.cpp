// #[allow(deprecated)]                        (with a deprecated enum or variant)
// impl<'de> quarn::Deserialize<'de> for #ident {
//     #[allow(clippy::use_self)]
//     fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
//     where
//         D: quarn::Deserializer<'de>,
//     {
//         struct discriminant;
//         #[allow(non_upper_case_globals)]
//         impl discriminant {
//             const #variant: #repr = #ident::#variant as #repr;          (per variant)
//         }
//         match <#repr as quarn::Deserialize>::deserialize(__deserializer)? {
//             discriminant::#variant => core::result::Result::Ok(#ident::#variant),  (per variant)
//             __other => core::result::Result::Ok(#ident::#fallback),     (with a fallback)
//             __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
//                 #message, __other, discriminant::#variant ...))),       (without one)
//         }
//     }
// }
// `D` is `__D` when the enum is named `D`, `discriminant` is `__discriminant`
// when the enum is named `discriminant`.
//
// format_args! takes at most 65,535 arguments, so an enum of 65,535 or more
// variants without a fallback passes the accepted values as one argument that
// writes them out; the message text is the same:
//             __other => {
//                 const __ACCEPTED: &[#repr] = &[discriminant::#variant, ...];
//                 struct __Accepted;
//                 impl core::fmt::Display for __Accepted {
//                     fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//                         let mut __separator = "";
//                         for __accepted in __ACCEPTED {
//                             __f.write_str(__separator)?;
//                             __separator = ", ";
//                             core::fmt::Display::fmt(__accepted, __f)?;
//                         }
//                         core::result::Result::Ok(())
//                     }
//                 }
//                 core::result::Result::Err(quarn::de::Error::custom(format_args!(
//                     "invalid value: {}, expected one of: {}", __other, __Accepted)))
//             },
#include "base/string.hpp"
#include "generate/emit.hpp"
#include "generate/generate.hpp"

namespace quarn_repr {

namespace {

// One placeholder for the value read, one for each accepted value.
String mismatch_message(std::size_t n) {
  if (n == 1) return "invalid value: {}, expected {}";
  if (n == 2) return "invalid value: {}, expected {} or {}";
  String message = "invalid value: {}, expected one of: {}";
  message.reserve(message.size() + 4 * (n - 1));
  for (std::size_t i = 1; i < n; ++i) message += ", {}";
  return message;
}

// The most arguments format_args! takes.
constexpr std::size_t max_format_args = 65535;

// `core::result::Result::Err(quarn::de::Error::custom(format_args!(MESSAGE,
// __other, ...)))`, where `rest` writes the arguments after `__other`.
template <class Rest>
void custom_error(TokenStream& ts, Str message, Rest rest) {
  using namespace emit;
  path(ts, {"core", "result", "Result", "Err"});
  ts.begin_group(Delim::paren);
  path(ts, {"quarn", "de", "Error", "custom"});
  ts.begin_group(Delim::paren);
  ts.ident("format_args");
  ts.punct('!');
  ts.begin_group(Delim::paren);
  ts.string_literal(message);
  ts.punct(',');
  ts.ident(local::other);
  rest();
  ts.end_group();
  ts.end_group();
  ts.end_group();
}

// The error of the catch-all arm, one format argument per accepted value.
void mismatch_error(TokenStream& ts, const Input& input, Text disc) {
  custom_error(ts, mismatch_message(input.variants.size()), [&] {
    for (const Variant& v : input.variants) {
      ts.punct(',');
      ts.ident(disc);
      ts.op("::");
      emit::copy(ts, v.ident);
    }
  });
}

// The same error for an enum with too many variants for that: a block whose
// one argument writes the accepted values from a constant slice.
void mismatch_error_block(TokenStream& ts, const Input& input, Text disc) {
  using namespace emit;
  ts.begin_group(Delim::brace);
  ts.ident("const");
  ts.ident(local::accepted_values);
  ts.punct(':');
  ts.punct('&');
  ts.begin_group(Delim::bracket);
  copy(ts, input.repr);
  ts.end_group();
  ts.punct('=');
  ts.punct('&');
  ts.begin_group(Delim::bracket);
  for (const Variant& v : input.variants) {
    ts.ident(disc);
    ts.op("::");
    copy(ts, v.ident);
    ts.punct(',');
  }
  ts.end_group();
  ts.punct(';');

  ts.ident("struct");
  ts.ident(local::accepted);
  ts.punct(';');
  ts.ident("impl");
  path(ts, {"core", "fmt", "Display"});
  ts.ident("for");
  ts.ident(local::accepted);
  ts.begin_group(Delim::brace);
  {
    ts.ident("fn");
    ts.ident("fmt");
    ts.begin_group(Delim::paren);
    ts.punct('&');
    ts.ident("self");
    ts.punct(',');
    ts.ident(local::formatter);
    ts.punct(':');
    ts.punct('&');
    ts.ident("mut");
    path(ts, {"core", "fmt", "Formatter"});
    ts.punct('<');
    lifetime(ts, "_");
    ts.punct('>');
    ts.end_group();
    ts.op("->");
    path(ts, {"core", "fmt", "Result"});
    ts.begin_group(Delim::brace);
    {
      ts.ident("let");
      ts.ident("mut");
      ts.ident(local::separator);
      ts.punct('=');
      ts.string_literal("");
      ts.punct(';');
      ts.ident("for");
      ts.ident(local::accepted_value);
      ts.ident("in");
      ts.ident(local::accepted_values);
      ts.begin_group(Delim::brace);
      {
        ts.ident(local::formatter);
        ts.punct('.');
        ts.ident("write_str");
        ts.begin_group(Delim::paren);
        ts.ident(local::separator);
        ts.end_group();
        ts.punct('?');
        ts.punct(';');
        ts.ident(local::separator);
        ts.punct('=');
        ts.string_literal(", ");
        ts.punct(';');
        path(ts, {"core", "fmt", "Display", "fmt"});
        ts.begin_group(Delim::paren);
        ts.ident(local::accepted_value);
        ts.punct(',');
        ts.ident(local::formatter);
        ts.end_group();
        ts.punct('?');
        ts.punct(';');
      }
      ts.end_group();
      path(ts, {"core", "result", "Result", "Ok"});
      ts.begin_group(Delim::paren);
      ts.begin_group(Delim::paren);
      ts.end_group();
      ts.end_group();
    }
    ts.end_group();
  }
  ts.end_group();

  // The message of three or more variants, with the list as one argument.
  custom_error(ts, "invalid value: {}, expected one of: {}", [&] {
    ts.punct(',');
    ts.ident(local::accepted);
  });
  ts.end_group();
}

}  // namespace

TokenStream generate_deserialize(const Input& input) {
  using namespace emit;
  // Inside the method these fixed names would shadow an enum of that name.
  const Str d = unclashing("D", "__D", input.ident);
  const Str disc_name = unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();

  TokenStream ts;
  // Every variant adds 40 entries: 12 in its constant, 23 in its arm (the
  // arm's group counts its end entry) and 5 in the accepted values; around
  // them at most 261 (254 with the block of accepted values, 7 for the allow
  // attribute). The pool holds names kept once, each variant's name once per
  // loop (3), the message of 4 bytes a variant and the fixed words.
  ts.reserve(40 * n + 261, 3 * variant_text(input) + 4 * n + input.ident.text.size() +
                               input.repr.text.size() + disc_name.size() + 1024);
  const Name self = keep(ts, input.ident);
  const Name repr = keep(ts, input.repr);
  const Text disc = ts.keep(disc_name);
  const Text as = ts.keep("as");
  const Text result[] = {ts.keep("core"), ts.keep("result"), ts.keep("Result"), ts.keep("Ok")};
  impl_attrs(ts, input);
  ts.ident("impl");
  ts.punct('<');
  lifetime(ts, "de");
  ts.punct('>');
  path(ts, {"quarn", "Deserialize"});
  ts.punct('<');
  lifetime(ts, "de");
  ts.punct('>');
  ts.ident("for");
  copy(ts, self);
  ts.begin_group(Delim::brace);
  {
    method_head(ts, "deserialize", d);
    ts.begin_group(Delim::paren);
    ts.ident(local::deserializer);
    ts.punct(':');
    ts.ident(d);
    ts.end_group();
    ts.op("->");
    path(ts, {"core", "result", "Result"});
    ts.punct('<');
    ts.ident("Self");
    ts.punct(',');
    path(ts, {d, "Error"});
    ts.punct('>');
    ts.ident("where");
    ts.ident(d);
    ts.punct(':');
    path(ts, {"quarn", "Deserializer"});
    ts.punct('<');
    lifetime(ts, "de");
    ts.punct('>');
    ts.punct(',');
    ts.begin_group(Delim::brace);
    {
      ts.ident("struct");
      ts.ident(disc);
      ts.punct(';');
      allow(ts, {"non_upper_case_globals"});
      ts.ident("impl");
      ts.ident(disc);
      ts.begin_group(Delim::brace);
      const Text const_ = ts.keep("const");
      for (const Variant& v : input.variants) {
        const Name variant = keep(ts, v.ident);
        ts.ident(const_);
        copy(ts, variant);
        ts.punct(':');
        copy(ts, repr);
        ts.punct('=');
        variant_path(ts, self, variant);
        ts.ident(as);
        copy(ts, repr);
        ts.punct(';');
      }

      ts.end_group();
      ts.ident("match");
      ts.punct('<');
      copy(ts, repr);
      ts.ident(as);
      path(ts, {"quarn", "Deserialize"});
      ts.punct('>');
      ts.op("::");
      ts.ident("deserialize");
      ts.begin_group(Delim::paren);
      ts.ident(local::deserializer);
      ts.end_group();
      ts.punct('?');
      ts.begin_group(Delim::brace);
      for (const Variant& v : input.variants) {
        const Name variant = keep(ts, v.ident);
        ts.ident(disc);
        ts.op("::");
        copy(ts, variant);
        ts.op("=>");
        path(ts, {result[0], result[1], result[2], result[3]});
        ts.begin_group(Delim::paren);
        variant_path(ts, self, variant);
        ts.end_group();
        ts.punct(',');
      }
      ts.ident(local::other);
      ts.op("=>");
      if (input.fallback_variant) {
        path(ts, {"core", "result", "Result", "Ok"});
        ts.begin_group(Delim::paren);
        variant_path(ts, self, keep(ts, input.fallback_variant->ident));
        ts.end_group();
      } else if (n + 1 <= max_format_args) {
        mismatch_error(ts, input, disc);
      } else {
        mismatch_error_block(ts, input, disc);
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
