// The entries on lexed source: what each rejected input reports and where,
// what a valid input is read as, and the generated items token for token.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "entry/derive.hpp"
#include "generate/template.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::lexed;
using test::loc;

using test::shape;
using test::template_shape;

// For the checks whose outcome must not depend on the derive: rejected inputs, the deprecated lint
// and invisible groups.
constexpr Derive all_derives[] = {Derive::serialize, Derive::deserialize, Derive::into,
                                  Derive::try_from};

// One rejected source with the error it must give. The members point to string literals, so copies
// of a case stay valid for the whole run.
struct Rejection {
  const char* source;
  const char* message;
  // Either "call_site", where the error is not tied to a token of the input, or line and column of
  // start and end. Columns count from 1 and the end is one past the last character: in `enum E {
  // A() }` the `A` is at 1:10-1:11.
  const char* location;  // of the error's start and end span
};

// Names the case by its source in test listings.
void PrintTo(const Rejection& r, std::ostream* os) { *os << r.source; }

class Rejections : public ::testing::TestWithParam<Rejection> {};

// The expected output is `compile_error! { "message" }`. Inside braces the invocation needs no
// semicolon to stand as an item, and nothing else may come out beside it, such as a half-made
// impl.
TEST_P(Rejections, GiveExactlyTheCompileErrorTokens) {
  const Rejection& r = GetParam();
  auto in = lexed(r.source);
  for (Derive derive : all_derives) {
    TokenStream out = expand(derive, in.ts);
    // Five tokens, because the end of a group is a token too: the name, `!`, the group, the
    // literal and the group's end. Fatal on failure, since the lines below index into them.
    ASSERT_EQ(out.size(), 5u) << shape(out);
    EXPECT_EQ(out.text(0), "compile_error");
    EXPECT_EQ(out[1].ch, '!');
    EXPECT_EQ(out[1].spacing, Spacing::alone);
    ASSERT_EQ(out[2].kind, Kind::group);
    EXPECT_EQ(out[2].delim, Delim::brace);
    ASSERT_EQ(out[3].kind, Kind::literal);
    // Quotes are simply put around the message, which is right as long as no message in the table
    // has a character that needs escaping.
    EXPECT_EQ(out.text(3), "\"" + std::string(r.message) + "\"");
    // Stops before token 4, the end of the group, whose span is checked below through close_span.
    // A group has three spans, the whole, the opening and the closing delimiter, and all must
    // point at the error.
    for (std::uint32_t i : {0u, 1u, 2u, 3u}) {
      EXPECT_EQ(loc(in.map, out[i].span), r.location) << "token " << i;
    }
    EXPECT_EQ(loc(in.map, out[2].open), r.location);
    EXPECT_EQ(loc(in.map, out.close_span(out[2])), r.location);
  }
}

// Many inputs break more than one rule, so the table also fixes the order of the checks. `enum E {
// A, B(u8), C { x: u8 } }` has no repr either, yet the report is about the first variant with a
// field list, `B` at column 13. Moving a check in the parser can change which message wins without
// changing what is rejected.
INSTANTIATE_TEST_SUITE_P(
    Entries, Rejections,
    ::testing::Values(
        Rejection{"struct S { a: u8 }", "input must be an enum", "call_site"},
        Rejection{"#[repr(u8)] pub(crate) union U<T> { a: T }", "input must be an enum",
                  "call_site"},
        Rejection{"struct S(u8);", "input must be an enum", "call_site"},
        Rejection{"#[repr(u8)] enum E {}", "there must be at least one variant", "call_site"},
        Rejection{"enum E<T> {}", "there must be at least one variant", "call_site"},
        Rejection{"enum E { A, B(u8), C { x: u8 } }", "must be a unit variant", "1:13-1:14"},
        Rejection{"enum E { A() }", "must be a unit variant", "1:10-1:11"},
        Rejection{"enum E { A {} }", "must be a unit variant", "1:10-1:11"},
        Rejection{"enum E<T> { A(T) }", "must be a unit variant", "1:13-1:14"},
        // The field list is decided before the variant's attributes are read.
        Rejection{"enum E { #[quarn(other x)] A(u8) }", "must be a unit variant", "1:28-1:29"},
        Rejection{"enum E { #[quarn(other x)] A, B(u8) }", "expected `,`", "1:24-1:25"},
        Rejection{"enum E { B(u8), #[quarn(other x)] A }", "must be a unit variant", "1:10-1:11"},
        Rejection{"#[repr(u8)] enum E<'a> { A }", "generic enum is not supported", "call_site"},
        Rejection{"#[repr(u8)] enum E where u8: Copy { A }", "generic enum is not supported",
                  "call_site"},
        Rejection{"#[repr(u8)] enum E<const N: usize> { A }", "generic enum is not supported",
                  "call_site"},
        Rejection{"enum E<> { A }", "missing #[repr(...)] attribute", "call_site"},
        Rejection{"/// doc\n#[quarn(other)] enum E { #[quarn(other)] A, #[quarn(other)] B }",
                  "missing #[repr(...)] attribute", "call_site"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A, B, #[quarn(rename, other)] C }",
                  "only one variant can be #[quarn(other)]", "call_site"},
        Rejection{"#[repr] enum E { A }", "unexpected end of input, expected parentheses",
                  "call_site"},
        Rejection{"#[repr[u8]] enum E { A }", "expected parentheses", "1:7-1:8"},
        Rejection{"#[repr()] enum E { A }", "unexpected end of input, expected identifier",
                  "1:8-1:9"},
        Rejection{"#[repr(1)] enum E { A }", "expected identifier", "1:8-1:9"},
        Rejection{"#[repr(type)] enum E { A }", "expected identifier", "1:8-1:12"},
        Rejection{"#[repr(u8, C)] enum E { A }", "unexpected token", "1:10-1:11"},
        Rejection{"#[repr(align(4))] enum E { A }", "unexpected token", "1:13-1:16"},
        Rejection{"#[repr(1)] #[repr(u8)] enum E { A }", "expected identifier", "1:8-1:9"},
        Rejection{"#[derive(Debug)] #[repr = 1] enum E { A }", "expected parentheses", "1:25-1:26"},
        // Left-over tokens after the item: a tree is located at its whole span.
        Rejection{"#[repr(u8)] enum E { A };", "unexpected token", "1:25-1:26"},
        Rejection{"#[repr(u8)] enum E { A } (1, 2)", "unexpected token", "1:26-1:32"},
        // A rule of the enum is reported before left-over tokens.
        Rejection{"enum E { A(u8) };", "must be a unit variant", "1:10-1:11"},
        // Only the one field of the variant marked `other` may be there, and
        // only of the repr type.
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A(u8, u8) }", "must be a unit variant",
                  "1:38-1:39"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A { v: u8 } }", "must be a unit variant",
                  "1:38-1:39"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A() }", "must be a unit variant",
                  "1:38-1:39"},
        Rejection{"#[repr(u8)] enum E { #[quarn(rename)] A(u8) }", "must be a unit variant",
                  "1:39-1:40"},
        Rejection{"#[repr(u8)] enum E { B, #[quarn(other)] A(u16) }",
                  "the fallback's field must be of the repr type `u8`", "1:43-1:46"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A(r#u16) }",
                  "the fallback's field must be of the repr type `u8`", "1:40-1:45"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A((u8)) }",
                  "the fallback's field must be of the repr type `u8`", "1:40-1:44"},
        // The field's type is looked at last.
        Rejection{"enum E { #[quarn(other)] A(u16) }", "missing #[repr(...)] attribute",
                  "call_site"},
        Rejection{"#[repr(u8)] enum E { #[quarn(other)] A(u16), #[quarn(other)] B }",
                  "only one variant can be #[quarn(other)]", "call_site"},
        Rejection{"enum E<T> { #[quarn(other)] A(T) }", "generic enum is not supported",
                  "call_site"}));

TEST(Entries, CompileErrorSpansStartAndEnd) {
  // Different start and end spans, which the table above cannot tell apart: there, all tokens of
  // an error share one location.
  TokenStream out = compile_error_tokens(Error{"say \"hi\"\n", 3, 7});
  ASSERT_EQ(out.size(), 5u);
  // The name and `!` carry the start, the group and its literal the end. The compiler joins the
  // spans of an invocation's first and last tokens, so the underline runs from one to the other.
  EXPECT_EQ(out[0].span, 3u);
  EXPECT_EQ(out[1].span, 3u);
  EXPECT_EQ(out[2].span, 7u);
  EXPECT_EQ(out[3].span, 7u);
  // The quotes and the newline of the message come out escaped, the newline as a backslash and an
  // `n`, so the literal is valid Rust and stays on one line.
  EXPECT_EQ(out.text(3), R"("say \"hi\"\n")");
}

// The table is what the macro crate is told about the derives, so names, entries and order are all
// fixed here. A helper attribute has to be listed for the compiler to accept it on an enum that
// uses the derive; the first entry lists none, the other three list `quarn`.
TEST(Entries, DeclarationsTable) {
  auto table = declarations();
  // Fatal on failure, because the checks below index up to table[3]. The same is done for each
  // helper list before its first element is read.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].name, "Serialize_repr");
  EXPECT_TRUE(table[0].helper_attributes.empty());
  EXPECT_EQ(table[0].entry, "derive_serialize");
  EXPECT_EQ(table[1].name, "Deserialize_repr");
  ASSERT_EQ(table[1].helper_attributes.size(), 1u);
  EXPECT_EQ(table[1].helper_attributes[0], "quarn");
  EXPECT_EQ(table[1].entry, "derive_deserialize");
  EXPECT_EQ(table[2].name, "Into_repr");
  ASSERT_EQ(table[2].helper_attributes.size(), 1u);
  EXPECT_EQ(table[2].helper_attributes[0], "quarn");
  EXPECT_EQ(table[2].entry, "derive_into");
  EXPECT_EQ(table[3].name, "TryFrom_repr");
  ASSERT_EQ(table[3].helper_attributes.size(), 1u);
  EXPECT_EQ(table[3].helper_attributes[0], "quarn");
  EXPECT_EQ(table[3].entry, "derive_try_from");
}

TEST(Parse, ReadsTheDescription) {
  // The source packs several rules into one enum: two repr attributes, of which the first counts;
  // `other` on the enum itself, which marks no variant; a variant marked twice, which is still a
  // single fallback; a comma inside the tuple type, which must not end the discriminant; and a raw
  // name.
  auto in = lexed(
      "/// An enum.\n"
      "#[derive(Clone)] #[repr(u8)] #[repr(i64)] #[quarn(other)]\n"
      "pub enum Level {\n"
      "    /// low\n"
      "    Low = 1,\n"
      "    #[quarn(rename, other)] #[quarn(other)] Mid = 5 + size_of::<(u8, u16)>() as u8,\n"
      "    r#High,\n"
      "}\n");
  auto parsed = parse_whole(in.ts);
  // parse_whole gives either the description or an error; the description may be read only after
  // this check.
  ASSERT_TRUE(parsed) << parsed.error().message;
  const Input& input = *parsed;
  EXPECT_EQ(input.ident.text, "Level");
  EXPECT_EQ(loc(in.map, input.ident.span), "3:10-3:15");
  EXPECT_EQ(input.repr.text, "u8");
  // Column 25 is inside the first repr attribute, so the span confirms which of the two was taken.
  EXPECT_EQ(loc(in.map, input.repr.span), "2:25-2:27");
  ASSERT_EQ(input.variants.size(), 3u);
  EXPECT_EQ(input.variants[0].ident.text, "Low");
  EXPECT_FALSE(input.variants[0].attrs.is_fallback);
  EXPECT_TRUE(input.variants[1].attrs.is_fallback);
  // The text is stored without `r#` and the prefix becomes a flag, so code that builds names from
  // it gets the bare word.
  EXPECT_EQ(input.variants[2].ident.text, "High");
  EXPECT_TRUE(input.variants[2].ident.raw);
  ASSERT_TRUE(input.fallback_variant);
  // The fallback is held beside the list and must agree with the entry at its declared place.
  EXPECT_EQ(input.fallback_variant->ident, input.variants[1].ident);
  EXPECT_TRUE(input.fallback_variant->attrs.is_fallback);
  EXPECT_FALSE(input.deprecated);
}

// The marker counts only as a plain word directly in the list of `#[quarn(...)]`: not with a value
// or arguments, not as part of a path, not raw, not nested and not under another attribute's name.
// Forms that do not match are passed over without an error, unlike `#[quarn(other x)]` among the
// rejections.
TEST(Parse, OnlyABareOtherMarksTheFallback) {
  struct Case {
    const char* attr;
    bool marks;
  };
  const Case cases[] = {
      {"#[quarn(other)]", true},
      {"#[quarn(other, other)]", true},
      {"#[quarn(rename, other,)]", true},
      {"#[quarn(other = true)]", false},
      {"#[quarn(other())]", false},
      {"#[quarn(1)]", false},
      {"#[quarn]", false},
      {"#[quarn = 1]", false},
      {"#[quarn(a::other)]", false},
      {"#[quarn(::other)]", false},
      {"#[other]", false},
      {"#[quarn(r#other)]", false},
      {"#[wirebind(other)]", false},
      {"#[quarn(x(other))]", false},
  };
  for (const Case& c : cases) {
    // The attribute is put on the first of two variants, so the enum is valid whether or not it
    // marks a fallback.
    auto in = lexed(std::string("#[repr(u8)] enum E { ") + c.attr + " A, B }");
    auto parsed = parse_whole(in.ts);
    ASSERT_TRUE(parsed) << c.attr << ": " << parsed.error().message;
    // Both results are checked, as the flag on the variant and the enum's fallback must not drift
    // apart.
    EXPECT_EQ(parsed->variants[0].attrs.is_fallback, c.marks) << c.attr;
    EXPECT_EQ(parsed->fallback_variant.has_value(), c.marks) << c.attr;
  }
}

// Every identifier copied from the input keeps its span; everything else
// carries the call-site span.
void expect_spans(const TokenStream& out, const test::Lexed& in,
                  const std::map<std::string, std::string>& placeholders) {
  // The lookup goes by text alone: an identifier written by a template but spelled like a
  // placeholder would be expected at the input's location. The enums passed in therefore need
  // names that the generated code does not use for itself.
  for (const Token& t : out.tokens()) {
    std::string expected = "call_site";
    if (t.kind == Kind::ident) {
      auto it = placeholders.find(std::string(out.text(t)));
      if (it != placeholders.end()) expected = it->second;
    }
    EXPECT_EQ(loc(in.map, t.span), expected) << out.text(t);
    // The delimiters have spans of their own. They are the template's here, since none of the
    // inputs checked this way has a group copied into its output.
    if (t.kind == Kind::group) {
      EXPECT_EQ(t.open, call_site);
      EXPECT_EQ(out.close_span(t), call_site);
    }
  }
}

// The position of a name is the index of its fill: `#name` takes fills[0], `#list` fills[1] and
// `#text` fills[2].
constexpr Str sample_slots[] = {"name", "list", "text"};
// Puts the special cases of the template reader side by side: a joint `::`, the lifetimes `'de`
// and `'_`, nested groups, a string with escaped quotes, the three holes, and a `#` that stands
// for itself because no word follows it.
constexpr Str sample_text = R"(
  #[a(b::c)] impl<'de> x::Y<'de> for #name {
    fn f(&self) -> Z<'_> { match *self { #list _ => #text, } }
    const S: &str = "a \"q\" b"; # ! ?
  })";
tpl::Template sample = tpl::make<sample_text, sample_slots>();
// Uses one hole twice and the other two not at all, though it is made with the same three slots.
constexpr Str item_text = "#name::#name => one,";
// Lexes into five tokens, `first`, two colons, `second` and the raw `third`, which is why the test
// below reads indexes 0, 3 and 4.
constexpr Str item_words = "first::second r#third";
tpl::Template item = tpl::make<item_text, sample_slots>();

// The template rules: words, joint pairs, lifetimes, groups, literals as
// written, `#` before a non-word, and holes filled by name, text or splice.
TEST(Templates, ReadAsTheRustTheyWrite) {
  auto names = lexed(item_words);
  TokenStream ts;
  tpl::Fill fills[3];
  fills[0] = tpl::copy(ts, Ident{names.ts.text(0), false, names.ts[0].span});
  fills[2] = tpl::Fill::string("say \"hi\"");
  // Bound once, outside the callback, and then replayed for each item.
  const tpl::Bound each(ts, item);
  // Called when the replay of sample reaches `#list`. It reuses slot 0 for the item names, which
  // is in order because the one `#name` in sample stands before `#list`. The raw flag is passed
  // on, so the last item comes out as `r#third`.
  const auto items = [&](TokenStream& out) {
    for (std::uint32_t i : {3u, 4u}) {
      fills[0].set(emit::keep(out, Ident{names.ts.text(i), names.ts[i].raw, names.ts[i].span}));
      each.emit(out, fills);
    }
  };
  // A splice hands over a callback instead of tokens: the items are written straight into the
  // output at the place of the hole.
  fills[1] = tpl::Fill::splice(items);
  tpl::Bound(ts, sample).emit(ts, fills);
  EXPECT_EQ(shape(ts), template_shape(R"(
    #[a(b::c)] impl<'de> x::Y<'de> for first {
      fn f(&self) -> Z<'_> { match *self { second::second => one, r#third::r#third => one, _ => "say \"hi\"", } }
      const S: &str = "a \"q\" b"; # ! ?
    })"));
  // The three names keep the spans of the input, also where the item writes them twice. Keys are
  // without `r#`, as the token's text is.
  const std::map<std::string, SpanId> kept = {
      {"first", names.ts[0].span}, {"second", names.ts[3].span}, {"third", names.ts[4].span}};
  for (const Token& t : ts.tokens()) {
    // Restricted to identifiers, so that a literal or punctuation never matches a name; whatever
    // is not found must carry the call-site span.
    const auto it = t.kind == Kind::ident ? kept.find(std::string(ts.text(t))) : kept.end();
    EXPECT_EQ(t.span, it == kept.end() ? call_site : it->second) << ts.text(t);
  }
}

// Operators of more than one character come out as rustc lexes them, joint
// but the last; `<` and `>` stay single even where rustc would join them
// (`>>`, `<<`, `>::`), and `'` is joint.
constexpr Str operator_text = R"(
  a == b && c .. d ..= e ... f || g != h <= i >= j += k -= l *= m /= n %= o ^= p &= q |= r;
  match x { lo..=hi | #name => y, _ => z } a.b::c -> Y<Z<u8>> <<T as U>::V> <- &'a !x ==> a<=b)";
tpl::Template operators = tpl::make<operator_text, sample_slots>();

TEST(Templates, OperatorsAsRustcLexesThem) {
  TokenStream ts;
  // The text has one hole, `#name` after a `|`, so the two other fills may stay empty.
  const tpl::Fill fills[3] = {tpl::word(ts, "w"), {}, {}};
  tpl::Bound(ts, operators).emit(ts, fills);
  // The expected text is spaced where a template leaves characters single but the plain lexer
  // would join them: `<-` is written `< -`, `==>` is `== >`, and `>::` is `> ::`.
  EXPECT_EQ(shape(ts), template_shape(R"(
    a == b && c .. d ..= e ... f || g != h <= i >= j += k -= l *= m /= n %= o ^= p &= q |= r;
    match x { lo..=hi | w => y, _ => z } a.b::c -> Y<Z<u8> > < <T as U> ::V> < - & 'a !x == > a<=b)"));
}

#if QUARN_REPR_ASSERTS_ON
TEST(TemplatesDeathTest, ReplayedOnlyIntoTheStreamBound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TokenStream bound_to;
  TokenStream other;
  // Can stay unset: the process is expected to stop at the check of the stream.
  const tpl::Fill fills[3];
  // A Bound remembers the stream it was made for, and emit compares that address with its
  // argument. Another stream is refused even when it is as empty as the first.
  const tpl::Bound each(bound_to, item);
  EXPECT_DEATH(each.emit(other, fills), "assertion failed: &ts == pool_");
}
#endif

// Templates used by no other test, so that the threads below are each one's
// first users. At namespace scope, as the generators' are: their blocks stay
// reachable.
template <std::size_t... I>
constexpr std::array<tpl::Template, sizeof...(I)> fresh_templates(std::index_sequence<I...>) {
  // The index is thrown away by the comma operator; expanding the pack is just a way to call make
  // once per element, which gives separate templates with the same text.
  return {((void)I, tpl::make<sample_text, sample_slots>())...};
}
// Both the number of templates and the number of rounds: a template can be used for the first time
// only once, so each round consumes a new one.
constexpr std::size_t rounds = 200;
std::array<tpl::Template, rounds> fresh = fresh_templates(std::make_index_sequence<rounds>());

// A template is read on first use: threads that all use it first get one
// published copy, and every other copy is freed (the sanitizer build checks).
// Each round's threads wait at one flag and are let go together, so that
// they read the template at the same time and all but one lose the publish.
TEST(Templates, ReadOnceForEveryThread) {
  constexpr std::size_t count = 8;
  // Sized in advance, with a slot per round and thread. A slot is written by a single thread, so
  // the writes need no lock.
  std::vector<std::array<const tpl::Compiled*, count>> seen(rounds);
  // Counts arrivals over all rounds and is never reset: with 8 threads round 0 is complete at 8,
  // round 1 at 16.
  std::atomic<std::size_t> ready{0};
  std::atomic<std::size_t> started{0};  // rounds let go
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < count; ++k) {
    threads.emplace_back([&, k] {
      for (std::size_t r = 0; r < rounds; ++r) {
        ready.fetch_add(1);
        // Spins instead of blocking, so that the threads leave within a very short time of one
        // another. Round r is open once started exceeds r; the acquire pairs with the release
        // store that lets the round go.
        while (started.load(std::memory_order_acquire) <= r) {
        }
        seen[r][k] = fresh[r].compiled();
      }
    });
  }
  for (std::size_t r = 0; r < rounds; ++r) {
    // Waits for the arrival of all threads in round r. A thread arrives only after finishing the
    // round before, so no thread is still busy with an older template when the next one is
    // released.
    while (ready.load() < count * (r + 1)) {
    }
    started.store(r + 1, std::memory_order_release);
  }
  // The joins also make the threads' writes to seen visible here, so the checks below can read it
  // plainly.
  for (auto& t : threads) t.join();
  for (std::size_t r = 0; r < rounds; ++r) {
    ASSERT_NE(seen[r][0], nullptr) << "round " << r;
    // All threads must hold the same pointer, including those whose own copy lost and was freed. A
    // thread that returned its own copy would show up as a smaller count.
    EXPECT_EQ(std::count(seen[r].begin(), seen[r].end(), seen[r][0]), count) << "round " << r;
    // A later call must return the published copy and not read the template again.
    EXPECT_EQ(fresh[r].compiled(), seen[r][0]) << "round " << r;
  }
  // Sample uses all three slots. Together with the lower bound on the steps, this shows that the
  // shared result is a template really read and not an empty one.
  EXPECT_EQ(seen[0][0]->slots_used, 3u);
  EXPECT_GT(seen[0][0]->step_count, 40u);
}

TEST(Serialize, TemplateTokenForToken) {
  // The attribute and the enum are on separate lines, so the line number in a location tells a
  // copy of the repr type from a copy of a name in the enum.
  auto in = lexed("#[repr(u8)]\nenum E { A = 1, B }");
  TokenStream out = expand(Derive::serialize, in.ts);
  // No discriminant is worked out here: the `= 1` does not appear in the output, and `E::A as u8`
  // leaves the value to the Rust compiler. That holds for enums without a fallback that carries a
  // value.
  EXPECT_EQ(shape(out), template_shape(R"(
    impl quarn::Serialize for E {
        #[allow(clippy::use_self)]
        fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
        where
            S: quarn::Serializer
        {
            let __value: u8 = match *self {
                E::A => E::A as u8,
                E::B => E::B as u8,
            };
            quarn::Serialize::serialize(&__value, __serializer)
        }
    })"));
  // The four identifiers taken from the input. The rest, such as `S` and `__serializer`, is
  // expected at the call site.
  expect_spans(out, in,
               {{"E", "2:6-2:7"}, {"A", "2:10-2:11"}, {"B", "2:17-2:18"}, {"u8", "1:8-1:10"}});
}

// A type parameter named `S` would hide an enum of that name inside the function, and `S::A` would
// then look for a variant on the serializer. So the parameter becomes `__S` in all its places, and
// the enum keeps its name.
TEST(Serialize, EnumNamedSKeepsItsName) {
  auto in = lexed("#[repr(i8)] enum S { A }");
  EXPECT_EQ(shape(expand(Derive::serialize, in.ts)), template_shape(R"(
    impl quarn::Serialize for S {
        #[allow(clippy::use_self)]
        fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
        where __S: quarn::Serializer
        {
            let __value: i8 = match *self { S::A => S::A as i8, };
            quarn::Serialize::serialize(&__value, __serializer)
        }
    })"));
}

// Builds the expected deserialize impl from the parts that vary: the enum's name, the type
// parameter, the local struct's name, and the constants with the match.
std::string deserialize_template(std::string_view name, std::string_view d, std::string_view disc,
                                 std::string_view consts_and_arms) {
  // The blanks before `>` and `,` are deliberate: this text is read by the plain lexer, which
  // would otherwise mark characters as joint that the template leaves single.
  std::string s =
      "impl<'de> quarn::Deserialize<'de> for NAME {\n"
      "  #[allow(clippy::use_self)]\n"
      "  fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error >\n"
      "  where D: quarn::Deserializer<'de> ,\n"
      "  { struct DISC; #[allow(non_upper_case_globals)] ";
  // Appended before the replacements run, so `DISC` in the caller's text is replaced as well.
  s += consts_and_arms;
  s += "}}";
  // The search goes on behind the inserted text. Without that, replacing `<D>` by itself, as most
  // callers do, would find the same place again and never end.
  auto replace = [&](std::string_view from, std::string_view to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
      s.replace(p, from.size(), to);
    }
  };
  replace("NAME", name);
  // The parameter is replaced in four fixed surroundings and not wherever a `D` occurs: the letter
  // also begins `Deserialize`, and an enum may itself be called `D`, as in `D::A`.
  replace("(__deserializer: D)", std::string("(__deserializer: ") + std::string(d) + ")");
  replace("<D>", std::string("<") + std::string(d) + ">");
  replace(" D::Error", std::string(" ") + std::string(d) + "::Error");
  replace("where D:", std::string("where ") + std::string(d) + ":");
  replace("DISC", disc);
  return template_shape(s);
}

TEST(Deserialize, TemplateTokenForTokenByVariantCount) {
  struct Case {
    const char* source;
    const char* body;
  };
  // The wording of the error depends on the number of variants: "expected {}" for one, "{} or {}"
  // for two, "one of:" with a list from three on. With a fallback the last arm gives a variant and
  // there is no message.
  const Case cases[] = {
      {"#[repr(u8)] enum E { A }",
       "impl DISC { const A: u8 = E::A as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  __other => core::result::Result::Err(quarn::de::Error::custom(format_args!("
       "    \"invalid value: {}, expected {}\", __other, DISC::A))),"
       "}"},
      {"#[repr(u8)] enum E { A, B }",
       "impl DISC { const A: u8 = E::A as u8; const B: u8 = E::B as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  DISC::B => core::result::Result::Ok(E::B),"
       "  __other => core::result::Result::Err(quarn::de::Error::custom(format_args!("
       "    \"invalid value: {}, expected {} or {}\", __other, DISC::A, DISC::B))),"
       "}"},
      {"#[repr(u8)] enum E { A, B, C }",
       "impl DISC { const A: u8 = E::A as u8; const B: u8 = E::B as u8;"
       "  const C: u8 = E::C as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  DISC::B => core::result::Result::Ok(E::B),"
       "  DISC::C => core::result::Result::Ok(E::C),"
       "  __other => core::result::Result::Err(quarn::de::Error::custom(format_args!("
       "    \"invalid value: {}, expected one of: {}, {}, {}\", __other, DISC::A, DISC::B,"
       "    DISC::C))),"
       "}"},
      {"#[repr(u8)] enum E { A, B, C, F }",
       "impl DISC { const A: u8 = E::A as u8; const B: u8 = E::B as u8;"
       "  const C: u8 = E::C as u8; const F: u8 = E::F as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  DISC::B => core::result::Result::Ok(E::B),"
       "  DISC::C => core::result::Result::Ok(E::C),"
       "  DISC::F => core::result::Result::Ok(E::F),"
       "  __other => core::result::Result::Err(quarn::de::Error::custom(format_args!("
       "    \"invalid value: {}, expected one of: {}, {}, {}, {}\", __other, DISC::A, DISC::B,"
       "    DISC::C, DISC::F))),"
       "}"},
      // The fallback keeps its own constant and arm at its declared place.
      {"#[repr(u8)] enum E { A, #[quarn(other)] B, C }",
       "impl DISC { const A: u8 = E::A as u8; const B: u8 = E::B as u8;"
       "  const C: u8 = E::C as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  DISC::B => core::result::Result::Ok(E::B),"
       "  DISC::C => core::result::Result::Ok(E::C),"
       "  __other => core::result::Result::Ok(E::B),"
       "}"},
      {"#[repr(u8)] enum E { #[quarn(other)] A }",
       "impl DISC { const A: u8 = E::A as u8; }"
       "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
       "  DISC::A => core::result::Result::Ok(E::A),"
       "  __other => core::result::Result::Ok(E::A),"
       "}"},
  };
  for (const Case& c : cases) {
    auto in = lexed(c.source);
    // The bodies are written with `DISC`, which the helper turns into the name of the local
    // struct.
    EXPECT_EQ(shape(expand(Derive::deserialize, in.ts)),
              deserialize_template("E", "D", "discriminant", c.body))
        << c.source;
  }
}

TEST(Deserialize, SpansOfPlaceholdersAndTemplate) {
  auto in = lexed("#[repr(i16)]\nenum E { A = -1, B }");
  TokenStream out = expand(Derive::deserialize, in.ts);
  expect_spans(out, in,
               {{"E", "2:6-2:7"}, {"A", "2:10-2:11"}, {"B", "2:18-2:19"}, {"i16", "1:8-1:11"}});
  // Counts the literals to show that the `-1` of the input is not copied: the one left is the
  // message string.
  int literals = 0;
  for (const Token& t : out.tokens()) literals += t.kind == Kind::literal;
  EXPECT_EQ(literals, 1);
}

// The type parameter and the local struct would clash with an enum of the same name. Only the name
// that clashes gets the underscores: for `D` the struct stays `discriminant`, and for
// `discriminant` the parameter stays `D`.
TEST(Deserialize, FixedNamesGiveWayToTheEnumsName) {
  auto d = lexed("#[repr(u8)] enum D { A }");
  EXPECT_EQ(shape(expand(Derive::deserialize, d.ts)),
            deserialize_template("D", "__D", "discriminant",
                                 "impl DISC { const A: u8 = D::A as u8; }"
                                 "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
                                 "  DISC::A => core::result::Result::Ok(D::A),"
                                 "  __other => core::result::Result::Err(quarn::de::Error::custom("
                                 "    format_args!(\"invalid value: {}, expected {}\", __other,"
                                 "    DISC::A))),"
                                 "}"));
  // Here the struct must step aside, or `discriminant::A` would mean both the enum's variant and
  // the constant made from it.
  auto disc = lexed("#[repr(u8)] enum discriminant { A }");
  EXPECT_EQ(shape(expand(Derive::deserialize, disc.ts)),
            deserialize_template("discriminant", "D", "__discriminant",
                                 "impl DISC { const A: u8 = discriminant::A as u8; }"
                                 "match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {"
                                 "  DISC::A => core::result::Result::Ok(discriminant::A),"
                                 "  __other => core::result::Result::Err(quarn::de::Error::custom("
                                 "    format_args!(\"invalid value: {}, expected {}\", __other,"
                                 "    DISC::A))),"
                                 "}"));
}

TEST(Convert, TemplatesTokenForToken) {
  auto in = lexed("#[repr(i16)]\nenum E { A = -1, #[quarn(rename)] B }");
  TokenStream into = expand(Derive::into, in.ts);
  // A cast is enough in this direction, because all variants are units; the variants themselves do
  // not appear in the output. The bare `rename` on `B` has no effect.
  EXPECT_EQ(shape(into), template_shape(R"(
    impl core::convert::From<E> for i16 {
        #[allow(clippy::use_self)]
        fn from(__value: E) -> Self { __value as i16 }
    })"));
  expect_spans(into, in, {{"E", "2:6-2:7"}, {"i16", "1:8-1:11"}});

  TokenStream try_from = expand(Derive::try_from, in.ts);
  // The error type is the repr type itself: a value that matches no variant is handed back to the
  // caller as it came. The constants are needed because a match pattern cannot hold the cast `E::A
  // as i16`.
  EXPECT_EQ(shape(try_from), template_shape(R"(
    impl core::convert::TryFrom<i16> for E {
        type Error = i16;
        #[allow(clippy::use_self)]
        fn try_from(__value: i16) -> core::result::Result<Self, Self::Error> {
            struct discriminant;
            #[allow(non_upper_case_globals)]
            impl discriminant { const A: i16 = E::A as i16; const B: i16 = E::B as i16; }
            match __value {
                discriminant::A => core::result::Result::Ok(E::A),
                discriminant::B => core::result::Result::Ok(E::B),
                __other => core::result::Result::Err(__other),
            }
        }
    })"));
  expect_spans(try_from, in,
               {{"E", "2:6-2:7"}, {"A", "2:10-2:11"}, {"B", "2:35-2:36"}, {"i16", "1:8-1:11"}});

  // A fallback makes it total, wherever it stands; an enum named like the
  // local struct renames the struct.
  auto total = lexed("#[repr(u8)] enum discriminant { A, #[quarn(other)] B, C }");
  // With a fallback no value is refused, so the item is a From impl. The standard library derives
  // TryFrom from it, which means that a second, handwritten one would conflict. `B` has its own
  // arm and is the answer for unknown values too.
  EXPECT_EQ(shape(expand(Derive::try_from, total.ts)), template_shape(R"(
    impl core::convert::From<u8> for discriminant {
        #[allow(clippy::use_self)]
        fn from(__value: u8) -> Self {
            struct __discriminant;
            #[allow(non_upper_case_globals)]
            impl __discriminant {
                const A: u8 = discriminant::A as u8;
                const B: u8 = discriminant::B as u8;
                const C: u8 = discriminant::C as u8;
            }
            match __value {
                __discriminant::A => discriminant::A,
                __discriminant::B => discriminant::B,
                __discriminant::C => discriminant::C,
                __other => discriminant::B,
            }
        }
    })"));
}

// A fallback that holds the value: every derive is one item that declares
// the discriminant table beside its impl, one associated constant of the
// enum per variant, named with the derive's prefix: the `= expression` as
// written (invisible groups as parentheses, `Self` left as it is), or the
// last of those plus the distance to it (the place in the enum before any).
// The impls name the table's constants.
TEST(Holding, TemplatesTokenForToken) {
  // The values, traced: `Z` comes before any expression and is 0, `A` is 1 + 2 = 3, `O` is one
  // past that, 4, and `B` two past it, 5. `C` starts anew from its own expression. The doc
  // attribute on `B` must not disturb the count.
  auto plain = lexed(
      "#[repr(u8)]\nenum E { Z, A = 1 + 2, #[quarn(other)] O(u8), #[doc = \"b\"] B, C = Self::K }");
  // The same with `1 + 2` in an invisible group, as a fragment of a macro.
  TokenStream in;
  // Copies the stream token by token, since the lexer cannot produce invisible groups from text. A
  // group opens before the literal `1` and closes after `2`; both literals occur once in the
  // source.
  for (std::uint32_t i = 0; i < plain.ts.size(); ++i) {
    const Token& t = plain.ts[i];
    const bool one = t.kind == Kind::literal && plain.ts.text(t) == "1";
    if (one) in.begin_group(Delim::none);
    if (t.kind == Kind::group) {
      in.begin_group(t.delim, t.open);
    } else if (t.kind == Kind::end) {
      // An end token links back to the token that opened the group, and the span of the whole
      // group is read from there.
      in.end_group(t.span, plain.ts[t.link].span);
    } else if (t.kind == Kind::punct) {
      in.punct(t.ch, t.spacing, t.span);
    } else if (t.kind == Kind::ident) {
      in.ident(plain.ts.text(t), t.span, t.raw);
    } else {
      in.literal(plain.ts.text(t), t.span);
    }
    if (t.kind == Kind::literal && plain.ts.text(t) == "2") in.end_group();
  }
  // The prefix differs from derive to derive because the constants belong to the enum itself: with
  // one common name, two derives on the same enum would define the same constant twice.
  const auto item = [&](const std::string& p, const std::string& impl) {
    // The invisible group around `1 + 2` comes out as parentheses. Offsets count from the last
    // written expression and not from the previous constant, so `B` is `A` plus 2. The lints are
    // allowed here because the expressions are the user's own text, moved to a place where the
    // user cannot annotate them.
    const std::string table = R"(
      #[doc(hidden)]
      #[allow(dead_code, deprecated, non_upper_case_globals, overflowing_literals, unused_parens,
              clippy::all, clippy::nursery, clippy::pedantic, clippy::restriction)]
      impl E {
          const )" + p + R"(Z: u8 = 0;
          const )" + p + R"(A: u8 = (1 + 2);
          const )" + p + R"(O: u8 = Self::)" +
                              p + R"(A.wrapping_add(1);
          const )" + p + R"(B: u8 = Self::)" +
                              p + R"(A.wrapping_add(2);
          const )" + p + R"(C: u8 = Self::K;
      }
    )";
    // The unnamed constant gives the items a common wrapper that adds no name to the user's
    // module, and it may occur many times in one module. Impls inside it apply to the enum as
    // usual.
    return template_shape("const _: () = {" + table + impl + "};");
  };
  // The held value is written out as it is, so whatever number was read into `O` is serialized
  // again unchanged.
  EXPECT_EQ(shape(expand(Derive::serialize, in)), item("__serialize_", R"(
    impl quarn::Serialize for E {
        #[allow(clippy::use_self)]
        fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
        where S: quarn::Serializer
        {
            let __value: u8 = match *self {
                E::Z => E::__serialize_Z,
                E::A => E::__serialize_A,
                E::O(__held) => __held,
                E::B => E::__serialize_B,
                E::C => E::__serialize_C,
            };
            quarn::Serialize::serialize(&__value, __serializer)
        }
    })"));
  // `O` has a constant in the table but no arm of its own: the last arm takes its number like any
  // unknown one, so reading 4 gives `O(4)`.
  EXPECT_EQ(shape(expand(Derive::deserialize, in)), item("__deserialize_", R"(
    impl<'de> quarn::Deserialize<'de> for E {
        #[allow(clippy::use_self)]
        fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error >
        where D: quarn::Deserializer<'de> ,
        {
            match <u8 as quarn::Deserialize> ::deserialize(__deserializer)? {
                E::__deserialize_Z => core::result::Result::Ok(E::Z),
                E::__deserialize_A => core::result::Result::Ok(E::A),
                E::__deserialize_B => core::result::Result::Ok(E::B),
                E::__deserialize_C => core::result::Result::Ok(E::C),
                __other => core::result::Result::Ok(E::O(__other)),
            }
        }
    })"));
  // A match instead of the cast used for unit enums: Rust does not allow `as` on an enum with a
  // variant that has a field.
  EXPECT_EQ(shape(expand(Derive::into, in)), item("__into_", R"(
    impl core::convert::From<E> for u8 {
        #[allow(clippy::use_self)]
        fn from(__value: E) -> Self {
            match __value {
                E::Z => E::__into_Z,
                E::A => E::__into_A,
                E::O(__held) => __held,
                E::B => E::__into_B,
                E::C => E::__into_C,
            }
        }
    })"));
  // As in the deserialize impl, the last arm covers the number of `O`. No value is refused, hence
  // From.
  EXPECT_EQ(shape(expand(Derive::try_from, in)), item("__try_from_", R"(
    impl core::convert::From<u8> for E {
        #[allow(clippy::use_self)]
        fn from(__value: u8) -> Self {
            match __value {
                E::__try_from_Z => E::Z,
                E::__try_from_A => E::A,
                E::__try_from_B => E::B,
                E::__try_from_C => E::C,
                __other => E::O(__other),
            }
        }
    })"));
  // The copied tokens keep their spans, `Self` among them.
  const TokenStream out = expand(Derive::into, in);
  // The index of the input's `Self`, whose span is compared below. The search has no end check and
  // relies on the source containing that word.
  std::uint32_t self_at = 0;
  while (!(plain.ts[self_at].kind == Kind::ident && plain.ts.text(self_at) == "Self")) ++self_at;
  std::map<std::string, int> copied;
  std::string made;  // the offsets the table adds, with the call-site span
  for (std::uint32_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    // The literal `1` occurs twice in the output, once copied from `1 + 2` and once as an offset.
    // The span tells them apart: offsets are at the call site, copies are not.
    if (t.kind == Kind::literal && t.span == call_site) {
      made += out.text(t);
    } else if (t.kind == Kind::literal || (t.kind == Kind::ident && out.text(t) == "K")) {
      ++copied[std::string(out.text(t))];
      EXPECT_NE(t.span, call_site) << out.text(t);
    }
    if (t.kind == Kind::ident && out.text(t) == "K") {
      // The path is four tokens, `Self`, two colons and `K`, so the start is three back.
      EXPECT_EQ(out.text(i - 3), "Self");
      EXPECT_EQ(out[i - 3].span, plain.ts[self_at].span);
    }
  }
  // Each copied token occurs once: an expression is written for its own variant and is not
  // repeated for the ones counted from it.
  EXPECT_EQ(copied, (std::map<std::string, int>{{"1", 1}, {"2", 1}, {"K", 1}}));
  // In the order of the variants: the 0 of `Z`, then the offsets 1 for `O` and 2 for `B`.
  EXPECT_EQ(made, "012");
}

// A unit fallback keeps today's tokens. The table's constants are ordinary
// identifiers, also for a raw variant, and in an impl of the enum as named,
// raw or not.
TEST(Holding, OnlyAHoldingFallbackChangesTheOutput) {
  // `other` on a variant without a field: nothing is held and no expressions are collected, so the
  // output needs no table.
  auto unit = lexed("#[repr(u8)] enum E { A = 1, #[quarn(other)] O, B }");
  const auto parsed = parse_whole(unit.ts);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->fallback_holds());
  EXPECT_TRUE(parsed->sources.empty());
  // A comma after the single field does not make it two fields.
  auto trailing = lexed("#[repr(u8)] enum E { #[quarn(other)] A(u8,), B }");
  const auto held = parse_whole(trailing.ts);
  ASSERT_TRUE(held) << held.error().message;
  EXPECT_TRUE(held->fallback_holds());
  EXPECT_TRUE(held->variants[0].holds);
  EXPECT_FALSE(held->variants[1].holds);
  // Enum and variant are both keywords written raw. The constant is `__into_type` without `r#`,
  // since the prefix already makes it an ordinary identifier, whereas paths to the enum and the
  // variant keep theirs. The constant for `O` is 2 + 1 = 3.
  auto raw = lexed("#[repr(u8)] enum r#enum { r#type = 2, #[quarn(other)] O(u8) }");
  EXPECT_EQ(shape(expand(Derive::into, raw.ts)), template_shape(R"(
    const _: () = {
        #[doc(hidden)]
        #[allow(dead_code, deprecated, non_upper_case_globals, overflowing_literals, unused_parens,
                clippy::all, clippy::nursery, clippy::pedantic, clippy::restriction)]
        impl r#enum {
            const __into_type: u8 = 2;
            const __into_O: u8 = Self::__into_type.wrapping_add(1);
        }
        impl core::convert::From<r#enum> for u8 {
            #[allow(clippy::use_self)]
            fn from(__value: r#enum) -> Self {
                match __value {
                    r#enum::r#type => r#enum::__into_type,
                    r#enum::O(__held) => __held,
                }
            }
        }
    };)"));
}

// format_args! takes at most 65,535 arguments: the value read and one per
// variant fit up to 65,534 variants. Past that the accepted values are written
// by one argument, with the same message text.
TEST(Deserialize, EnumsTooBigForFormatArgsWriteTheListThroughOneArgument) {
  // Either side of the limit: 65,534 variants and the value read make exactly 65,535 arguments,
  // one more variant makes 65,536.
  for (std::size_t n : {65534u, 65535u}) {
    // Kept apart from the variants, so that a fallback attribute can be inserted right after the
    // brace at the end of the test.
    const std::string head = "#[repr(u32)] enum E {";
    std::string source = head;
    std::string consts = "impl discriminant {";
    std::string arms = "match <u32 as quarn::Deserialize> ::deserialize(__deserializer)? {";
    std::string names;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string v = "V" + std::to_string(i);
      source += " " + v + ",";
      consts += " const " + v + ": u32 = E::" + v + " as u32;";
      arms += " discriminant::" + v + " => core::result::Result::Ok(E::" + v + "),";
      // Each name is preceded by its comma, so the list can follow `__other` directly. Where it
      // opens an array, substr(2) removes the first comma and blank.
      names += ", discriminant::" + v;
    }
    source += " }";
    std::string error;
    if (n + 1 <= 65535) {
      std::string message = "invalid value: {}, expected one of: {}";
      // Starts at 1 because the message already has the place for the first accepted value.
      for (std::size_t i = 1; i < n; ++i) message += ", {}";
      error = "core::result::Result::Err(quarn::de::Error::custom(format_args!(\"" + message +
              "\", __other" + names + ")))";
    } else {
      // The separator is empty for the first value and ", " afterwards, so 0, 1, 2 is printed as
      // "0, 1, 2", just as the long format string would do it. Spaces around `?` keep it from
      // being read as joint with the semicolon.
      error = "{ const __ACCEPTED: &[u32] = &[" + names.substr(2) +
              ",];"
              "  struct __Accepted;"
              "  impl core::fmt::Display for __Accepted {"
              "    fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {"
              "      let mut __separator = \"\";"
              "      for __accepted in __ACCEPTED {"
              "        __f.write_str(__separator) ? ;"
              "        __separator = \", \";"
              "        core::fmt::Display::fmt(__accepted, __f) ? ;"
              "      }"
              "      core::result::Result::Ok(())"
              "    }"
              "  }"
              "  core::result::Result::Err(quarn::de::Error::custom(format_args!("
              "    \"invalid value: {}, expected one of: {}\", __other, __Accepted)))"
              "}";
    }
    auto in = lexed(source);
    const std::string actual = shape(expand(Derive::deserialize, in.ts));
    const std::string expected = deserialize_template(
        "E", "D", "discriminant", consts + "}" + arms + " __other => " + error + ",}");
    // Too long for a readable diff: the first line that differs.
    const auto [a, e] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    // Finds the beginning of the line that holds the position. The search starts one character
    // earlier, so that a difference at a line break shows the line it ends; at the very start
    // there is nothing earlier to step to. Without a line break before it, rfind gives npos, and
    // adding 1 wraps to 0, the start of the text.
    const auto line_start = [](const std::string& s, std::string::const_iterator at) {
      return s.substr(s.rfind('\n', at - s.begin() - (at != s.begin())) + 1, 60);
    };
    // Both iterators must be at their ends: if one listing were just the beginning of the other,
    // only the shorter one would be used up.
    EXPECT_TRUE(a == actual.end() && e == expected.end())
        << n << " variants, first difference:\n  actual:   " << line_start(actual, a)
        << "\n  expected: " << line_start(expected, e);
    // With a fallback there is no message at all, however many variants.
    if (n == 65535) {
      // The attribute lands before `V0`, which makes the first variant the fallback.
      auto fallback = lexed(head + " #[quarn(other)]" + source.substr(head.size()));
      const std::string listing = shape(expand(Derive::deserialize, fallback.ts));
      // Not a single literal token may be left, so neither the message nor the separator strings
      // of the long form are generated.
      EXPECT_EQ(listing.find("literal"), std::string::npos);
      EXPECT_EQ(listing.find("format_args"), std::string::npos);
    }
  }
}

// A deprecated enum or variant puts `#[allow(deprecated)]` before each impl
// and changes nothing else; other attributes that mention the word do not.
TEST(Entries, DeprecatedEnumsAllowTheLintOnTheImpl) {
  struct Case {
    const char* source;
    bool allows;
  };
  // The attribute counts in its three forms, bare, with a list and with a value, on the enum or on
  // a variant, the fallback included. It does not count as an argument of another attribute,
  // inside a doc string or at the end of a path.
  const Case cases[] = {
      {"#[deprecated] #[repr(u8)] enum E { A = 1, B }", true},
      {"#[repr(u8)] #[deprecated(note = \"use F\")] enum E { A = 1, B }", true},
      {"#[repr(u8)] enum E { A = 1, #[deprecated = \"gone\"] B }", true},
      {"#[repr(u8)] enum E { #[quarn(other)] A = 1, #[deprecated] B }", true},
      {"#[repr(u8)] #[deprecated] enum E { #[deprecated] A = 1, #[quarn(other)] B }", true},
      {"#[repr(u8)] #[allow(deprecated)] enum E { A = 1, B }", false},
      {"#[repr(u8)] #[doc = \"deprecated\"] enum E { A = 1, #[quarn(deprecated)] B }", false},
      {"#[repr(u8)] #[a::deprecated] enum E { A = 1, B }", false},
  };
  // Listings are flat, so the expected output with the attribute is this listing followed by that
  // of the plain enum.
  const std::string allow = template_shape("#[allow(deprecated)]");
  for (const Case& c : cases) {
    auto in = lexed(c.source);
    auto parsed = parse_whole(in.ts);
    ASSERT_TRUE(parsed) << c.source << ": " << parsed.error().message;
    EXPECT_EQ(parsed->deprecated, c.allows) << c.source;
    // The same enum without the attributes that mention the word.
    std::string bare = c.source;
    // The attributes are removed together with the blank after them. `#[quarn(other)]` is not in
    // the list and stays, as the fallback does change the output.
    for (const char* attr :
         {"#[deprecated] ", "#[deprecated(note = \"use F\")] ", "#[deprecated = \"gone\"] ",
          "#[allow(deprecated)] ", "#[doc = \"deprecated\"] ", "#[quarn(deprecated)] ",
          "#[a::deprecated] "}) {
      // Searches from the start after each removal, since one source has the bare attribute twice,
      // on the enum and on a variant. The text gets shorter each time, so the loop ends.
      for (std::size_t p = bare.find(attr); p != std::string::npos; p = bare.find(attr)) {
        bare.erase(p, std::string_view(attr).size());
      }
    }
    auto without = lexed(bare);
    for (Derive derive : all_derives) {
      TokenStream out = expand(derive, in.ts);
      // Comparing with the output of the bare enum covers both halves of the rule: the attribute
      // is added where it should be, and the remaining tokens are the same.
      const std::string expected = (c.allows ? allow : "") + shape(expand(derive, without.ts));
      EXPECT_EQ(shape(out), expected) << c.source;
      if (c.allows) {
        // Tokens 0 to 5 are `#`, the bracket group, `allow`, the parenthesis group, `deprecated`
        // and the end of the inner group. They are made by the generator, so they must not point
        // at the user's attribute.
        for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(out[i].span, call_site) << c.source;
      }
    }
  }
}

TEST(Entries, InvisibleGroupsReadLikePlainTokens) {
  // What `macro_rules!` hands a derive for `#[repr($r)] $v enum $name { $a = $e }`.
  auto plain = lexed("#[repr(u16)] pub enum E { A = 1 + 2, B }");
  // Rebuilt by hand from the plain stream, keeping the spans of the tokens, because invisible
  // groups cannot be written in source text.
  TokenStream wrapped;
  std::uint32_t i = 0;
  const auto& t = plain.ts;
  // Wrap every identifier and the expression `1 + 2` in invisible groups.
  for (; i < t.size(); ++i) {
    const Token& tok = t[i];
    // Takes in keywords as well: `pub`, `enum` and `repr` are identifiers at this level and get a
    // group of their own like the names.
    if (tok.kind == Kind::ident) {
      wrapped.begin_group(Delim::none);
      wrapped.ident(t.text(tok), tok.span, tok.raw);
      wrapped.end_group();
    } else if (tok.kind == Kind::literal && t.text(tok) == "1") {
      wrapped.begin_group(Delim::none);
      wrapped.literal("1", tok.span);
      wrapped.punct('+', Spacing::alone, t[i + 1].span);
      wrapped.literal("2", t[i + 2].span);
      wrapped.end_group();
      // The three tokens of `1 + 2` have been written; skipping two here and one in the loop
      // header moves past them.
      i += 2;
    } else if (tok.kind == Kind::group) {
      wrapped.begin_group(tok.delim, tok.open);
    } else if (tok.kind == Kind::end) {
      wrapped.end_group(tok.span, t[tok.link].span);
    } else if (tok.kind == Kind::punct) {
      wrapped.punct(tok.ch, tok.spacing, tok.span);
    } else {
      wrapped.literal(t.text(tok), tok.span);
    }
  }
  // A group left open would make the comparison below meaningless, so the hand-made stream is
  // checked first.
  ASSERT_TRUE(wrapped.balanced());
  for (Derive derive : all_derives) {
    // Equal listings also mean that the groups around the copied names are gone from the output:
    // the generated code has the bare identifiers.
    EXPECT_EQ(shape(expand(derive, wrapped)), shape(expand(derive, plain.ts)));
  }
}

}  // namespace
}  // namespace quarn_repr
