// Names mode: the case rules, string literals read back, the names an enum
// is read with, its rejections, and the generated impls token for token.
#include "analysis/names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "entry/derive.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::lexed;
using test::loc;
using test::shape;
using test::template_shape;

// Gives the rewritten identifier as a std::string, so that the table can compare it with plain
// literals.
std::string cased(CaseRule rule, const char* ident) {
  String out;
  apply_case(rule, ident, out);
  return out;
}

TEST(Names, CaseRules) {
  struct Case {
    const char* ident;
    const char* lower;
    const char* upper;
    const char* pascal;
    const char* camel;
    const char* snake;
    const char* screaming_snake;
    const char* kebab;
    const char* screaming_kebab;
  };
  // PascalCase leaves the identifier as it stands, so `type` is not capitalised, and camelCase
  // lowers only its first letter: `Not_Pascal` becomes `not_Pascal`. Both keep underscores, while
  // the kebab rules turn them into hyphens.
  const Case cases[] = {
      {"Red", "red", "RED", "Red", "red", "red", "RED", "red", "RED"},
      {"LightBlue", "lightblue", "LIGHTBLUE", "LightBlue", "lightBlue", "light_blue", "LIGHT_BLUE",
       "light-blue", "LIGHT-BLUE"},
      // Each capital starts a word, digits do not.
      {"HTTPGet", "httpget", "HTTPGET", "HTTPGet", "hTTPGet", "h_t_t_p_get", "H_T_T_P_GET",
       "h-t-t-p-get", "H-T-T-P-GET"},
      {"V2Beta", "v2beta", "V2BETA", "V2Beta", "v2Beta", "v2_beta", "V2_BETA", "v2-beta",
       "V2-BETA"},
      // An underscore is a separator already: no second one before a capital.
      {"Not_Pascal", "not_pascal", "NOT_PASCAL", "Not_Pascal", "not_Pascal", "not_pascal",
       "NOT_PASCAL", "not-pascal", "NOT-PASCAL"},
      // A raw identifier's text, without `r#`.
      {"type", "type", "TYPE", "type", "type", "type", "TYPE", "type", "TYPE"},
      // Letters beyond ASCII keep their case and start no word.
      {"GrößeÄnd", "größeÄnd", "GRößEÄND", "GrößeÄnd", "größeÄnd", "größeÄnd", "GRößEÄND",
       "größeÄnd", "GRößEÄND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident);
    EXPECT_EQ(cased(CaseRule::lowercase, c.ident), c.lower);
    EXPECT_EQ(cased(CaseRule::uppercase, c.ident), c.upper);
    EXPECT_EQ(cased(CaseRule::pascal, c.ident), c.pascal);
    EXPECT_EQ(cased(CaseRule::camel, c.ident), c.camel);
    EXPECT_EQ(cased(CaseRule::snake, c.ident), c.snake);
    EXPECT_EQ(cased(CaseRule::screaming_snake, c.ident), c.screaming_snake);
    EXPECT_EQ(cased(CaseRule::kebab, c.ident), c.kebab);
    EXPECT_EQ(cased(CaseRule::screaming_kebab, c.ident), c.screaming_kebab);
  }
  // Must be in the order of the CaseRule enumerators, because the loop compares each index with
  // the numeric value of the rule that was read. A rule added or moved in the enum has to be added
  // or moved here, and in the loop's count.
  const char* rules[] = {"lowercase",  "UPPERCASE",           "PascalCase",
                         "camelCase",  "snake_case",          "SCREAMING_SNAKE_CASE",
                         "kebab-case", "SCREAMING-KEBAB-CASE"};
  for (std::size_t i = 0; i < 8; ++i) {
    CaseRule rule = CaseRule::pascal;
    EXPECT_TRUE(case_rule(rules[i], rule)) << rules[i];
    EXPECT_EQ(static_cast<std::size_t>(rule), i) << rules[i];
  }
  CaseRule rule = CaseRule::pascal;
  // The match is exact: a prefix, another capital, another separator and a trailing space are all
  // refused, as is the empty string.
  for (const char* wrong : {"", "snake", "SnakeCase", "Lowercase", "kebab_case", "snake_case "}) {
    EXPECT_FALSE(case_rule(wrong, rule)) << wrong;
  }
}

TEST(Names, StringLiteralsReadBack) {
  struct Case {
    const char* literal;
    bool ok;
    // A std::string and not a C string, because one of the values contains a NUL.
    std::string value;
  };
  const Case cases[] = {
      {R"("verde")", true, "verde"},
      {R"("")", true, ""},
      {R"("a\"b\\c\n\t\r\0\'")", true, std::string("a\"b\\c\n\t\r\0'", 10)},
      {R"("\x41\u{e9}\u{1_F600}")", true, "A\xc3\xa9\xf0\x9f\x98\x80"},
      {"\"one \\\n    two\"", true, "one two"},
      {R"(r"a\n")", true, "a\\n"},
      {R"(r#"say "hi""#)", true, "say \"hi\""},
      {R"(r##"a"#b"##)", true, "a\"#b"},
      {R"("x"suffix)", false, ""},
      {R"(b"bytes")", false, ""},
      {R"(c"text")", false, ""},
      {R"(br"raw")", false, ""},
      {"'c'", false, ""},
      {"42", false, ""},
      {R"("\x80")", false, ""},
      {R"("\u{d800}")", false, ""},
      {R"("\q")", false, ""},
  };
  for (const Case& c : cases) {
    // Text already in the output proves two rules at once: success appends, so `"verde"` gives
    // `keptverde`, and failure leaves the output as it was, even when the bad escape is found
    // inside the literal.
    String out = "kept";
    EXPECT_EQ(string_value(c.literal, out), c.ok) << c.literal;
    EXPECT_EQ(std::string(out), c.ok ? "kept" + c.value : "kept") << c.literal;
  }
}

// Writes a `;` after each name, in declaration order, so a variant without a name still shows as a
// lone `;` and cannot shift its neighbours unnoticed.
std::string names_of(const Input& input) {
  std::string out;
  for (std::size_t i = 0; i < input.variants.size(); ++i) {
    out += std::string(input.names.of(i)) + ";";
  }
  return out;
}

TEST(Names, ReadWithRenameAndRenameAll) {
  struct Case {
    const char* source;
    const char* names;  // empty: not in names mode
  };
  // A `rename` is taken as written and beats `rename_all`: under kebab-case `DarkRed` reads `X Y`,
  // while `LightBlue` becomes `light-blue`. The enum's attributes are read together, so
  // `rename_all` may stand in an earlier attribute than the `human_readable` that gives it
  // meaning.
  const Case cases[] = {
      {R"(#[repr(u8)] #[quarn(human_readable = "names")]
          enum Color { Red = 1, #[quarn(rename = "verde")] Green = 2, Blue = 4 })",
       "Red;verde;Blue;"},
      {R"(#[repr(u8)] #[quarn(rename_all = "kebab-case")] #[quarn(human_readable = "names")]
          enum E { LightBlue, #[quarn(rename = "X Y")] DarkRed, r#type, #[quarn(other)] Other })",
       "light-blue;X Y;type;other;"},
      // The holding fallback has no name; the other words are not this one's.
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "SCREAMING_SNAKE_CASE", label = "t")]
          enum E { #[quarn(other, default = 3)] Unknown(u8), OneTwo })",
       ";ONE_TWO;"},
      // A rename need not be a new name: a name may be the one another rule gives.
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "lowercase")]
          enum E { #[quarn(rename = "b")] A, #[quarn(rename = "a")] B })",
       "b;a;"},
      // Without the mode nothing of rename or rename_all is looked at.
      {R"(#[repr(u8)] #[quarn(human_readable = "numbers", rename_all = "bogus")]
          enum E { #[quarn(rename)] A, #[quarn(rename = 1)] B, #[quarn(rename = "a")] C })",
       ""},
      {R"(#[repr(u8)] #[quarn(rename_all = 3)] enum E { #[quarn(rename)] A, #[quarn(rename)] B })",
       ""},
      // An attribute of the enum that is no list of meta items is left alone,
      // unless a part of it starts with a word of the mode.
      {R"(#[repr(u8)] #[quarn(label = [x], "names")] #[quarn = "names"] enum E { A })", ""},
      {R"(#[repr(u8)] #[quarn(human-readable = "names", x y)] #[quarn(label = "a" "b")] enum E { A })",
       ""},
      // On a variant the enum's words mean nothing.
      {R"(#[repr(u8)] enum E { #[quarn(human_readable = "names")] A })", ""},
  };
  for (const Case& c : cases) {
    auto in = lexed(c.source);
    auto parsed = parse_whole(in.ts);
    // Has to be fatal, since the lines below dereference the result.
    ASSERT_TRUE(parsed) << c.source << ": " << parsed.error().message;
    EXPECT_EQ(parsed->names.on(), *c.names != '\0') << c.source;
    // Outside names mode every name is empty, so the expected text is one `;` for each variant:
    // three variants give `;;;`. This also checks that a `rename` which was not looked at left
    // nothing behind.
    EXPECT_EQ(names_of(*parsed), *c.names ? c.names : std::string(parsed->variants.size(), ';'))
        << c.source;
  }
}

TEST(Names, RejectionsAreOneErrorAtTheWord) {
  struct Case {
    const char* source;
    const char* message;
    const char* location;  // from the error's start to its end
  };
  // The table below keeps pointers into this string through c_str(), so it has to be declared
  // before the table and stay unchanged while the table is in use.
  const std::string rules =
      R"(rename_all takes one of "lowercase", "UPPERCASE", "PascalCase", "camelCase", )"
      R"("snake_case", "SCREAMING_SNAKE_CASE", "kebab-case", "SCREAMING-KEBAB-CASE")";
  const char* mode = R"(expected `human_readable = "names"` or `human_readable = "numbers"`)";
  // Columns count from 1 and the end is exclusive. In the first case `human_readable` begins at
  // column 21 and `human_readable = "name"` is 23 characters long, which gives 1:21-1:44. Editing
  // a source therefore means counting its location again.
  const Case cases[] = {
      {R"(#[repr(u8)] #[quarn(human_readable = "name")] enum E { A })", mode, "1:21-1:44"},
      {R"(#[repr(u8)] #[quarn(human_readable = 1)] enum E { A })", mode, "1:21-1:39"},
      {R"(#[repr(u8)] #[quarn(human_readable = -"names")] enum E { A })", mode, "1:21-1:46"},
      {R"(#[repr(u8)] #[quarn(human_readable = b"names")] enum E { A })", mode, "1:21-1:46"},
      {R"(#[repr(u8)] #[quarn(human_readable)] enum E { A })", mode, "1:21-1:35"},
      // An attribute with a word of the mode that does not read as meta items:
      // the meta parser's error, at the token it stops at.
      {R"(#[repr(u8)] #[quarn(human_readable = names)] enum E { A })", "expected literal",
       "1:38-1:43"},
      {R"(#[repr(u8)] #[quarn(label = [x], human_readable = "names" x)] enum E { A })",
       "expected `,`", "1:59-1:60"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename-all = "snake_case")] enum E { A })",
       "expected `,`", "1:53-1:54"},
      {R"(#[repr(u8)] #[quarn(rename_all = "snake_case", human_readable = "names", bogus-word)] enum E { A })",
       "expected `,`", "1:79-1:80"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names" rename_all = "snake_case")] enum E { A })",
       "expected `,`", "1:46-1:56"},
      {R"(#[repr(u8)] #[quarn(rename_all = "snake_case" x)] enum E { A })", "expected `,`",
       "1:47-1:48"},
      {R"(#[repr(u8)] #[quarn(human_readable("names"))] enum E { A })", mode, "1:21-1:44"},
      {R"(#[repr(u8)] #[quarn(human_readable = "numbers", human_readable = "numbers")] enum E { A })",
       "duplicate `human_readable`", "1:49-1:63"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] #[quarn(human_readable = "names")] enum E { A })",
       "duplicate `human_readable`", "1:56-1:70"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "snake")] enum E { A })",
       rules.c_str(), "1:60-1:67"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all)] enum E { A })", rules.c_str(),
       "1:47-1:57"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "a", rename_all = "b")] enum E { A })",
       "duplicate `rename_all`", "1:65-1:75"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { #[quarn(rename = 1)] A })",
       "expected `rename = \"name\"`", "1:65-1:75"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { #[quarn(rename)] A })",
       "expected `rename = \"name\"`", "1:65-1:71"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { #[quarn(rename = "a", rename = "b")] A })",
       "duplicate `rename`", "1:79-1:85"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { #[quarn(other, rename = "u")] U(u8) })",
       "the fallback that holds the value is written as its number: it has no name", "1:72-1:84"},
      // The second of two variants with one name, at its rename or its name.
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { A, #[quarn(rename = "A")] B })",
       R"("A" is already the name of `A`)", "1:77-1:80"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "lowercase")] enum E { Ab, AB })",
       R"("ab" is already the name of `Ab`)", "1:87-1:89"},
      {R"(#[repr(u8)] #[quarn(human_readable = "names")] enum E { #[quarn(rename = "r\"q")] A, #[quarn(rename = r#"r"q"#)] B })",
       R"("r\"q" is already the name of `A`)", "1:103-1:111"},
      // The rules of the enum come first.
      {R"(#[quarn(human_readable = "name")] enum E { A })", "missing #[repr(...)] attribute",
       "call_site"},
  };
  for (const Case& c : cases) {
    auto in = lexed(c.source);
    // All four derives have to give the same error, even the two conversions that make no use of
    // the names, so a bad names attribute is refused whichever derive meets it.
    for (Derive derive : {Derive::serialize, Derive::deserialize, Derive::into, Derive::try_from}) {
      TokenStream out = expand(derive, in.ts);
      // Fatal, because the checks below index tokens 0 and 3. The tokens are printed on failure,
      // so that an impl where an error was expected can be recognised.
      ASSERT_EQ(out.size(), 5u) << c.source << "\n" << shape(out);
      EXPECT_EQ(out.text(0), "compile_error");
      String message;
      // The message is compared after its escapes are read back, so the table can hold plain text,
      // quotes and backslashes included.
      ASSERT_TRUE(string_value(out.text(3), message)) << out.text(3);
      EXPECT_EQ(std::string(message), c.message) << c.source;
      const std::string start = loc(in.map, out[0].span);
      const std::string end = loc(in.map, out[3].span);
      // The error's first token carries where the range starts and its literal where it ends, so
      // the two are joined. If they map to 1:21-1:35 and 1:38-1:44, the text before the first
      // hyphen and the text from the second hyphen give 1:21-1:44. `call_site` has no hyphen and
      // is taken whole, since substr would throw on the missing position.
      const std::string whole = start == "call_site"
                                    ? start
                                    : start.substr(0, start.find('-')) + end.substr(end.find('-'));
      EXPECT_EQ(whole, c.location) << c.source;
      // One wrong location would most likely be reported again for each remaining derive, so the
      // loop stops at the first.
      if (whole != c.location) break;
    }
  }
}

// Everything but Serialize_repr and Deserialize_repr ignores the names.
TEST(Names, ConversionsIgnoreTheMode) {
  // The two enums differ only in their names attributes, so any difference between the expansions
  // comes from the mode.
  auto plain = lexed("#[repr(u8)] enum E { A = 1, #[quarn(other)] B }");
  auto named = lexed(R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "lowercase")]
      enum E { A = 1, #[quarn(other, rename = "b")] B })");
  for (Derive derive : {Derive::into, Derive::try_from}) {
    EXPECT_EQ(shape(expand(derive, named.ts)), shape(expand(derive, plain.ts)));
  }
  // With "numbers", `rename_all` and `rename` are present but have no effect, so here Serialize
  // and Deserialize also have to match the plain enum, not just the conversions.
  auto numbers = lexed(R"(#[repr(u8)] #[quarn(human_readable = "numbers", rename_all = "lowercase")]
      enum E { A = 1, #[quarn(other, rename = "b")] B })");
  for (Derive derive : {Derive::serialize, Derive::deserialize, Derive::into, Derive::try_from}) {
    EXPECT_EQ(shape(expand(derive, numbers.ts)), shape(expand(derive, plain.ts)));
  }
}

// Shared by the two token tests that follow. `Green` is renamed and the discriminants 1, 2 and 4
// have a gap, so neither a name nor a number can be confused with the variant's identifier or its
// position.
constexpr const char* color = R"(#[repr(u8)]
#[quarn(human_readable = "names")]
enum Color { Red = 1, #[quarn(rename = "verde")] Green = 2, Blue = 4 })";

TEST(Names, SerializeTokenForToken) {
  auto in = lexed(color);
  // The human-readable branch returns early, so the number code after it is reached only by other
  // formats. `Color::Green` is written as "verde" in the first case and as the u8 2 in the second.
  // The format is asked through a reference, because the serializer is consumed by the one call
  // that writes the value.
  EXPECT_EQ(shape(expand(Derive::serialize, in.ts)), template_shape(R"(
    impl quarn::Serialize for Color {
        #[allow(clippy::use_self)]
        fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
        where
            S: quarn::Serializer
        {
            if quarn::Serializer::is_human_readable(&__serializer) {
                let __name: &str = match *self {
                    Color::Red => "Red",
                    Color::Green => "verde",
                    Color::Blue => "Blue",
                };
                return quarn::Serializer::serialize_str(__serializer, __name);
            }
            let __value: u8 = match *self {
                Color::Red => Color::Red as u8,
                Color::Green => Color::Green as u8,
                Color::Blue => Color::Blue as u8,
            };
            quarn::Serialize::serialize(&__value, __serializer)
        }
    })"));
}

TEST(Names, DeserializeTokenForToken) {
  // Both ways of reading end in `__number`, so a number is accepted or refused by the same match
  // whether it comes from a binary format, from a human-readable one or as text.
  auto in = lexed(color);
  // In `visit_str` the names are tried first and only then is the text parsed as a number. "verde"
  // and "2" both give Green; "7" parses but is no discriminant, so `__number` refuses it; "300"
  // overflows u8 and is reported as an invalid value; "blau" is no number at all and is reported
  // as an unknown variant with the three names. The integer visits convert to u8 first, so 300
  // fails there before it reaches `__number`.
  EXPECT_EQ(shape(expand(Derive::deserialize, in.ts)), template_shape(R"(
    impl<'de> quarn::Deserialize<'de> for Color {
        #[allow(clippy::use_self)]
        fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error >
        where
            D: quarn::Deserializer<'de> ,
        {
            struct discriminant;
            #[allow(non_upper_case_globals)]
            impl discriminant {
                const Red: u8 = Color::Red as u8;
                const Green: u8 = Color::Green as u8;
                const Blue: u8 = Color::Blue as u8;
            }
            fn __number<__E>(__value: u8) -> core::result::Result<Color, __E>
            where
                __E: quarn::de::Error,
            {
                match __value {
                    discriminant::Red => core::result::Result::Ok(Color::Red),
                    discriminant::Green => core::result::Result::Ok(Color::Green),
                    discriminant::Blue => core::result::Result::Ok(Color::Blue),
                    __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
                        "invalid value: {}, expected one of: {}, {}, {}",
                        __other, discriminant::Red, discriminant::Green, discriminant::Blue))),
                }
            }
            if quarn::Deserializer::is_human_readable(&__deserializer) {
                struct __Visitor;
                impl<'de> quarn::de::Visitor<'de> for __Visitor {
                    type Value = Color;
                    fn expecting(&self, __formatter: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                        __formatter.write_str("a name or u8 value of Color")
                    }
                    fn visit_u64<__E>(self, __v: u64) -> core::result::Result<Color, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <u8 as core::convert::TryFrom<u64> > ::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(quarn::de::Unexpected::Unsigned(__v), &self),
                            ),
                        }
                    }
                    fn visit_i64<__E>(self, __v: i64) -> core::result::Result<Color, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <u8 as core::convert::TryFrom<i64> > ::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(quarn::de::Unexpected::Signed(__v), &self),
                            ),
                        }
                    }
                    fn visit_str<__E>(self, __v: &str) -> core::result::Result<Color, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match __v {
                            "Red" => core::result::Result::Ok(Color::Red),
                            "verde" => core::result::Result::Ok(Color::Green),
                            "Blue" => core::result::Result::Ok(Color::Blue),
                            _ => match <u8 as core::str::FromStr> ::from_str(__v) {
                                core::result::Result::Ok(__n) => __number(__n),
                                core::result::Result::Err(__e) => match *__e.kind() {
                                    core::num::IntErrorKind::PosOverflow
                                    | core::num::IntErrorKind::NegOverflow => core::result::Result::Err(
                                        quarn::de::Error::invalid_value(quarn::de::Unexpected::Str(__v), &self),
                                    ),
                                    _ => {
                                        const __NAMES: &[&str] = &["Red", "verde", "Blue",];
                                        core::result::Result::Err(quarn::de::Error::unknown_variant(__v, __NAMES))
                                    },
                                },
                            },
                        }
                    }
                }
                return quarn::Deserializer::deserialize_any(__deserializer, __Visitor);
            }
            __number(<u8 as quarn::Deserialize> ::deserialize(__deserializer)?)
        }
    })"));
}

// The tokens written out with nothing between them.
std::string squeezed(const TokenStream& ts) {
  std::string out;
  for (const Token& t : ts.tokens()) {
    switch (t.kind) {
      case Kind::ident:
        // The token's text lacks the `r#` of a raw identifier, so it is put back here; otherwise
        // `r#type` and `type` would look alike.
        out += (t.raw ? "r#" : "") + std::string(ts.text(t));
        break;
      case Kind::literal:
        out += ts.text(t);
        break;
      case Kind::punct:
        out += t.ch;
        break;
      case Kind::group:
      case Kind::end: {
        const bool open = t.kind == Kind::group;
        // Indexed by the value of Delim, so the order has to stay parenthesis, brace, bracket,
        // invisible. The closing token carries its delimiter too, which is why one table serves
        // both ends. An invisible group is written as spaces, which `contains` then removes.
        const char* pairs[] = {"()", "{}", "[]", "  "};
        out += pairs[static_cast<int>(t.delim)][open ? 0 : 1];
        break;
      }
    }
  }
  return out;
}

// The parts that change with the enum: a unit fallback takes unknown names,
// a holding one holds unknown numbers only, a 128-bit repr reads the wide
// visits, and fixed names give way to the enum's.
TEST(Names, FallbacksWideReprsAndClashingNames) {
  // Returns a string of its own, so nothing refers to the lexed input after the lambda ends.
  const auto expanded = [](const char* source, Derive derive) {
    auto in = lexed(source);
    return squeezed(expand(derive, in.ts));
  };
  // Spaces inside literals go too, on both sides.
  const auto contains = [](std::string haystack, std::string needle) {
    // Both parameters are taken by value, so the blanks are erased from copies. Without this step
    // no needle with spaces could match, since the squeezed text has none between its tokens.
    haystack.erase(std::remove_if(haystack.begin(), haystack.end(), ::isspace), haystack.end());
    needle.erase(std::remove_if(needle.begin(), needle.end(), ::isspace), needle.end());
    return haystack.find(needle) != std::string::npos;
  };
  const std::string unit = expanded(R"(#[repr(i8)] #[quarn(human_readable = "names")]
      enum E { A = -1, #[quarn(other)] O })",
                                    Derive::deserialize);
  // The closing braces tie this arm to the innermost match, the place where the `Color` impl
  // reports an unknown variant. Text that is neither a name nor a number becomes `O` there.
  EXPECT_TRUE(contains(unit, R"(_ => core::result::Result::Ok(E::O), }, }, })")) << unit;
  // The unit fallback keeps a name of its own as well, so the text "O" is matched directly, before
  // the catch-all arm.
  EXPECT_TRUE(contains(unit, R"("A" => core::result::Result::Ok(E::A),
                                "O" => core::result::Result::Ok(E::O), _ =>)"))
      << unit;
  // With a unit fallback no name is unknown, so the error and its list of names have to be gone.
  EXPECT_EQ(unit.find("unknown_variant"), std::string::npos);
  // An i8 is read through the 64-bit visits alone; the wide ones belong to 128-bit reprs.
  EXPECT_EQ(unit.find("visit_u128"), std::string::npos);

  // One enum covers three cases: a 128-bit repr, a fallback that holds its value, and a name that
  // the generated code would otherwise give to its own visitor struct.
  const char* held = R"(#[repr(i128)] #[quarn(human_readable = "names")]
      enum __Visitor { A, #[quarn(other)] O(i128) })";
  const std::string reads = expanded(held, Derive::deserialize);
  // A number that matches no variant is kept in `O` instead of being refused, so reading 5 gives
  // `O(5)` if `A` is the only other variant, with the discriminant 0.
  EXPECT_TRUE(contains(reads, R"(__other => core::result::Result::Ok(__Visitor::O(__other)),)"))
      << reads;
  // `O` is missing from the list because a holding fallback has no name. Unknown text is therefore
  // still an error here, unlike with the unit fallback above.
  EXPECT_TRUE(contains(reads, R"(const __NAMES: &[&str] = &["A",];)")) << reads;
  // The visitor struct takes another name, because a local `__Visitor` would hide the enum that
  // the generated code has to refer to.
  EXPECT_TRUE(contains(reads, "struct __NameVisitor;")) << reads;
  EXPECT_TRUE(contains(reads, R"(fn visit_u128<__E>(self, __v: u128))")) << reads;
  EXPECT_TRUE(contains(reads, R"(fn visit_i128<__E>(self, __v: i128))")) << reads;
  // A 64-bit integer always fits an i128, but a u128 above the largest i128 does not. That failure
  // is described in words, where the 64-bit visits of `Color` pass the number itself.
  EXPECT_TRUE(contains(reads, R"(quarn::de::Error::invalid_value(
      quarn::de::Unexpected::Other("integer out of range"), &self),)"))
      << reads;
  const std::string writes = expanded(held, Derive::serialize);
  // The match has to give a string, which a held number is not, so its arm leaves the function by
  // writing the number directly. `O(5)` is thus written as 5 even in a human-readable format.
  EXPECT_TRUE(contains(writes, R"(__Visitor::A => "A",
      __Visitor::O(__held) => return quarn::Serialize::serialize(&__held, __serializer), };)"))
      << writes;
  // In the number branch the held value is itself the result. `A` goes through `__serialize_A` and
  // not through `as`, since Rust allows no such cast on an enum with a variant that holds a value.
  EXPECT_TRUE(contains(writes, R"(__Visitor::A => __Visitor::__serialize_A,
      __Visitor::O(__held) => __held, };)"))
      << writes;

  // Here the enum has the name usually given to the error type parameter. Inside a function
  // generic over `__E` that name would mean the parameter and no longer the enum, so the parameter
  // is expected to become `__Error`.
  const std::string clash = expanded(R"(#[repr(u8)] #[quarn(human_readable = "names")]
      enum __E { A })",
                                     Derive::deserialize);
  EXPECT_TRUE(contains(clash, "fn __number<__Error>(__value: u8)")) << clash;
}

}  // namespace
}  // namespace quarn_repr
