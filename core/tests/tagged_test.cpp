// The tagged forms in the core: what each refusal reports and where, what
// the analysis records, and the generated items token for token against
// the goldens in golden/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "entry/derive.hpp"
#include "generate/generate.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::lexed;
using test::loc;

// One row of the refusal table. `message` is written as it stands inside the generated string
// literal, so a quote in it carries its backslash. `location` joins the span of `compile_error`
// and the closing span of its group, each as begin-end or as `call_site`.
struct Refusal {
  const char* source;
  const char* message;
  const char* location;
};

// GoogleTest prints a parameter through this overload, so a failing row is shown by the enum it
// was given and not by the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.source; }

class TaggedRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(TaggedRefusals, OneErrorAtItsSpan) {
  const Refusal& r = GetParam();
  auto in = lexed(r.source);
  // A row holds for both derives: the refusal may not depend on which one is asked.
  for (Derive derive : {Derive::serialize, Derive::deserialize}) {
    TokenStream out = expand(derive, in.ts);
    // The five entries are `compile_error`, `!`, the group, the message literal and the group's
    // end, hence index 3 for the text and 2 for the group. ASSERT stops before a shorter stream is
    // indexed.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out.text(0), "compile_error");
    EXPECT_EQ(out.text(3), "\"" + std::string(r.message) + "\"");
    EXPECT_EQ(loc(in.map, out[0].span) + "-" + loc(in.map, out.close_span(out[2])),
              std::string(r.location));
  }
}

// Columns count from 1 and the end is exclusive. In the `Vec<u16>` row the error runs from `Vec`
// at 67-70 to `>` at 74-75, so the two halves differ; an error on a single token, such as `A` at
// 42-43, repeats itself. The field `r#c` clashes with the content `c` although only the field is
// written raw, and its span is three columns wide because it covers the prefix.
INSTANTIATE_TEST_SUITE_P(
    Tagged, TaggedRefusals,
    ::testing::Values(
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E { A(u8, u8) }",
                "an internally tagged enum takes unit and struct variants; for a tuple or newtype "
                "variant use the adjacent form, #[quarn(tag = \\\"..\\\", content = \\\"..\\\")]",
                "1:42-1:43-1:42-1:43"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E { A { t: u8 } }",
                "field `t` has the name of the tag", "1:46-1:47-1:46-1:47"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A { r#c: u8 } }",
                "field `c` has the name of the content", "1:61-1:64-1:61-1:64"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E { A { x: Vec<u8> }, B { x: Vec<u16> } }",
                "field `x` has another type in `B` than in `A`: a field read before the tag goes "
                "into one slot per name, so fields of one name must have one type",
                "1:67-1:70-1:74-1:75"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E { A, #[quarn(other)] B(u8) }",
                "the fallback of a tagged enum must be a unit variant", "1:61-1:62-1:61-1:62"},
        Refusal{"#[repr(u8)] #[quarn(content = \"c\")] enum E { A }", "`content` needs `tag`",
                "1:21-1:28-1:21-1:28"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"a\\\"b\")] enum E { A }",
                "expected a string literal without escapes", "1:27-1:33-1:27-1:33"},
        Refusal{"#[repr(u8)] #[quarn(tag)] enum E { A }", "expected `tag = \\\"...\\\"`",
                "1:21-1:24-1:21-1:24"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"a\", tag = \"b\")] enum E { A }", "duplicate `tag`",
                "1:32-1:35-1:32-1:35"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"a\", human_readable)] enum E { A }",
                "`human_readable` is not supported together with `tag`", "1:32-1:46-1:32-1:46"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E { #[quarn(alternatives = [2])] A = 1 }",
                "`alternatives` is not supported together with `tag`", "1:50-1:62-1:50-1:62"},
        // The refusals of every enum keep their order and spans.
        Refusal{"#[quarn(tag = \"t\")] enum E { A { x: u8 } }", "missing #[repr(...)] attribute",
                "call_site-call_site"},
        Refusal{"#[repr(u8)] #[quarn(tag = \"t\")] enum E<T> { A { x: T } }",
                "generic enum is not supported", "call_site-call_site"},
        Refusal{"#[repr(u8)] #[quarn(other, tag = \"t\" x)] enum E { A { x: u8 } }", "expected `,`",
                "1:38-1:39-1:38-1:39"}));

// Without `tag` an enum-level `quarn` attribute is not read at all, and
// nothing is recorded beside the variants.
TEST(Tagged, OnlyTagTurnsItOn) {
  // The first attribute lacks the commas of a list, and the second enum has a tuple fallback,
  // which is refused once `tag` is present. Both must parse here.
  for (const char* source : {"#[repr(u8)] #[quarn(whatever x y)] enum E { A, B }",
                             "#[repr(u8)] #[quarn(other)] enum E { A, #[quarn(other)] B(u8) }"}) {
    auto in = lexed(source);
    Result<Input> input = parse_whole(in.ts);
    ASSERT_TRUE(input) << source;
    EXPECT_FALSE(input->tagging.on);
    EXPECT_TRUE(input->tagging.variants.empty());
    EXPECT_TRUE(input->tagging.fields.empty());
  }
  // The tag is a raw string, so the recorded value must be the bare `k`, without hashes or quotes.
  // Both `y` fields have the type `Self`, so one slot can serve them.
  auto in = lexed(
      "#[repr(u8)] #[quarn(tag = r#\"k\"#, content = \"c\")] enum E { "
      "A { x: u8, y: Self } = 3, B(u8), C(u8, u16), D, F { y: Self } }");
  Result<Input> input = parse_whole(in.ts);
  ASSERT_TRUE(input);
  const Tagging& t = input->tagging;
  EXPECT_TRUE(t.on);
  EXPECT_EQ(t.tag, "k");
  EXPECT_EQ(t.content, "c");
  ASSERT_EQ(t.variants.size(), 5u);
  EXPECT_EQ(t.variants[0].payload, Payload::named);
  EXPECT_EQ(t.variants[1].payload, Payload::newtype);
  EXPECT_EQ(t.variants[2].payload, Payload::tuple);
  EXPECT_EQ(t.variants[3].payload, Payload::unit);
  EXPECT_EQ(t.variants[4].payload, Payload::named);
  // A discriminant is recorded as a token range: `= 3` makes A's non-empty, while B, which has
  // none, gets equal ends.
  EXPECT_NE(t.variants[0].discriminant_begin, t.variants[0].discriminant_end);
  EXPECT_EQ(t.variants[1].discriminant_begin, t.variants[1].discriminant_end);
  // Fields are numbered through all variants: A's x and y are 0 and 1, B's is 2, C's are 3 and 4,
  // F's y is 5. The unnamed ones count as fields but add no slot. A slot holds a field index, and
  // that field's `name` leads back to the input's text.
  ASSERT_EQ(t.fields.size(), 6u);
  ASSERT_EQ(t.slots.size(), 2u);  // x and y; F's y shares A's
  EXPECT_EQ(t.fields[5].slot, 1u);
  EXPECT_EQ(in.ts.text(t.fields[t.slots[1]].name), "y");
}

std::string golden(const std::string& name) {
  std::string path = __FILE__;
  // The goldens are found relative to this source file. If `__FILE__` has no separator, `npos + 1`
  // wraps to 0 and the path starts at `golden/`.
  path = path.substr(0, path.find_last_of("/\\") + 1) + "golden/" + name;
  std::ifstream file(path);
  // ASSERT cannot be used in a function that returns a value, so a missing file is reported with
  // its path and the test goes on with empty text.
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Kinds, texts and groups; spacing aside, as a golden is source text whose
// lexer joins punctuation that a template writes alone.
std::string texts(const TokenStream& ts) {
  // Each entry ends in a newline, so a whole token can be searched for between two newlines:
  // `__KeyVisitor` is then not found inside `___KeyVisitor`.
  std::string out;
  for (const Token& t : ts.tokens()) {
    switch (t.kind) {
      case Kind::ident:
      case Kind::literal:
        out += std::string(ts.text(t));
        break;
      case Kind::punct:
        out += t.ch;
        break;
      case Kind::group:
        out += "<" + std::to_string(static_cast<int>(t.delim));
        break;
      case Kind::end:
        out += ">";
        break;
    }
    out += '\n';
  }
  return out;
}

TEST(Tagged, TokenForTokenAsTheGoldens) {
  for (const char* form : {"adjacent", "adjacent_slots", "internal"}) {
    // Input and goldens go through the same lexer, so line breaks and indentation in a golden do
    // not count.
    auto in = lexed(golden(std::string("tagged_") + form + ".input.rs"));
    for (Derive derive : {Derive::serialize, Derive::deserialize}) {
      const std::string name = std::string("tagged_") + form +
                               (derive == Derive::serialize ? ".serialize.rs" : ".deserialize.rs");
      auto expected = lexed(golden(name));
      EXPECT_EQ(texts(expand(derive, in.ts)), texts(expected.ts)) << name;
    }
  }
}

// Only content read before the tag that no slot can take is held, and only
// holding it names the allocator: every other tagged enum reads in a crate
// without one.
TEST(Tagged, OnlyHeldContentNeedsAnAllocator) {
  // Near pairs show where holding starts. The tuples `(u8, u8)` and `(u8, u8, u8)` agree at each
  // shared position and hold nothing; `(u8, u8)` and `(u8, u16)` differ at the second and do. A
  // struct beside a two-field tuple needs no holding, beside a newtype it does. Two types for `x`,
  // refused in the internal form, are accepted in the adjacent one but must be held.
  const struct {
    const char* source;
    bool held;
  } cases[] = {
      {"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A { x: u8 }, B(u8, u16), C }",
       false},
      {"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A(u8, u8), B(u8, u8, u8) }",
       false},
      {"#[repr(u8)] #[quarn(tag = \"t\")] enum E { A { x: u8 }, B { y: String }, C }", false},
      {"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A { x: u8 }, B(u8) }", true},
      {"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A(u8, u8), B(u8, u16) }", true},
      {"#[repr(u8)] #[quarn(tag = \"t\", content = \"c\")] enum E { A { x: u8 }, B { x: i8 } }",
       true},
  };
  for (const auto& c : cases) {
    auto in = lexed(c.source);
    const std::string out = texts(expand(Derive::deserialize, in.ts));
    EXPECT_EQ(out.find("\nalloc\n") != std::string::npos, c.held) << c.source;
    // `alloc` and `__Buffered` appear together or not at all, which ties the allocator to the
    // holding itself.
    EXPECT_EQ(out.find("\nalloc\n") != std::string::npos,
              out.find("\n__Buffered\n") != std::string::npos)
        << c.source;
    EXPECT_EQ(texts(expand(Derive::serialize, in.ts)).find("\nalloc\n"), std::string::npos);
  }
}

// A generated item's name gives way to any identifier of the copied field
// types that starts like it. The discriminants' expressions are the table's,
// in a block that sees none of the items: theirs do not count.
TEST(Tagged, NamesGiveWayToTheCopiedTypes) {
  // `__Key` starts with two underscores, so the items move to three: `___KeyVisitor`, and `___D`
  // too, though no copied type has that name. The four underscores of `____m` stand in a
  // discriminant and must not push the names further. `__deserialize_A` keeps its two.
  auto in =
      lexed("#[repr(u8)] #[quarn(tag = \"t\")] enum E { A { x: __Key } = ____m::X, B { y: u8 } }");
  const std::string out = texts(expand(Derive::deserialize, in.ts));
  EXPECT_EQ(out.find("\n__KeyVisitor\n"), std::string::npos);
  EXPECT_NE(out.find("\n___KeyVisitor\n"), std::string::npos);
  EXPECT_NE(out.find("\n___D\n"), std::string::npos);
  EXPECT_EQ(out.find("\n____KeyVisitor\n"), std::string::npos);
  EXPECT_NE(out.find("\n__deserialize_A\n"), std::string::npos);
}

}  // namespace
}  // namespace quarn_repr
