// The core's own small types: views that convert to and from the standard
// ones, a vector that grows by realloc, out-of-memory as a flag, and the
// checks on their preconditions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "abi/wire.hpp"
#include "base/assert.hpp"
#include "base/memory.hpp"
#include "base/optional.hpp"
#include "base/string.hpp"
#include "base/view.hpp"
#include "quarn_repr.h"
#include "support.hpp"

namespace quarn_repr {
namespace {

// Equal data() pointers show that a Str made from a std::string borrows its bytes instead of
// copying them, so the string has to outlive the view. The copy appears only when a std::string is
// built from the view.
TEST(Str, ConvertsBothWaysAndCompares) {
  const std::string owned = "hello world";
  const Str s = owned;
  EXPECT_EQ(s.data(), owned.data());
  const std::string_view sv = s;
  EXPECT_EQ(sv, "hello world");
  const std::string copy(s.substr(6));
  EXPECT_EQ(copy, "world");
  EXPECT_TRUE(s == owned && owned == s && s == sv && sv == s && s == "hello world");
  EXPECT_TRUE(s != "hello" && Str("a") < Str("b") && Str("ab") < Str("abc") && !(s < s));
  EXPECT_LT(Str("\x7f").compare(Str("\x80")), 0);  // bytes compare unsigned
  EXPECT_EQ(s.find('o'), 4u);
  // With a start given, find still counts from the beginning of the string: in "hello world" the
  // second 'o' is at 7, not at 2.
  EXPECT_EQ(s.find('o', 5), 7u);
  EXPECT_EQ(s.find("world"), 6u);
  EXPECT_EQ(s.find('z'), Str::npos);
  EXPECT_TRUE(s.starts_with("hello") && s.ends_with("world") && !s.starts_with("world"));
  EXPECT_TRUE(s.substr(20).empty());  // a start past the end is clamped
  // The count is clamped as the start is: 100 bytes are asked for from position 6, and the five
  // that remain come back.
  EXPECT_EQ(s.substr(6, 100), "world");
  // Checked by the compiler, so building a Str from a literal, its comparison and find must stay
  // usable in constant expressions.
  static_assert(Str("abc").size() == 3 && Str("abc") == "abc" && Str("abc").find('c') == 2);
}

// The three numbers are the edges of the decimal writer: zero, where a loop that stops once
// nothing is left would write no digit; the largest 32-bit value; and the smallest 64-bit one,
// whose magnitude has no positive signed counterpart.
TEST(String, AppendsAndConverts) {
  String s = "value ";
  append_decimal(s, 0ull);
  s += ' ';
  append_decimal(s, 4294967295ull);
  s += ' ';
  // Written as a subtraction because 9223372036854775808 does not fit in a long long literal.
  append_decimal(s, -9223372036854775807ll - 1);
  s.append(2, '!');
  EXPECT_EQ(s, "value 0 4294967295 -9223372036854775808!!");
  const std::string out = s;
  EXPECT_EQ(out, std::string(s.view()));
  String from_std = std::string("abc");
  EXPECT_EQ(from_std, "abc");
  String copy = from_std;
  // The copy has storage of its own: appending to it must leave from_std at "abc".
  copy += "d";
  EXPECT_EQ(from_std, "abc");
  EXPECT_EQ(copy, "abcd");
  String moved = move(copy);
  EXPECT_EQ(moved, "abcd");
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from String is empty
}

TEST(Vec, GrowsAndKeepsElements) {
  Vec<std::uint32_t> v;
  for (std::uint32_t i = 0; i < 100000; ++i) ASSERT_TRUE(v.push_back(i));
  ASSERT_EQ(v.size(), 100000u);
  // The sum needs 64 bits: 100000 * 99999 / 2 is 4999950000, past the 32-bit range of the
  // elements.
  std::uint64_t sum = 0;
  for (std::uint32_t x : v) sum += x;
  EXPECT_EQ(sum, 100000ull * 99999 / 2);
  Vec<std::uint32_t> copy = v;
  copy.pop_back();
  EXPECT_EQ(copy.size(), 99999u);
  EXPECT_EQ(v.back(), 99999u);
  EXPECT_TRUE(v.resize(3));
  // After the shrink v holds 0, 1, 2. The source is the eleventh element of copy, so the values 10
  // and 11 follow.
  EXPECT_TRUE(v.append(copy.data() + 10, 2));
  EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.end()),
            (std::vector<std::uint32_t>{0, 1, 2, 10, 11}));
  EXPECT_TRUE(v.emplace_back());
  // The storage may still hold the 5 that stood here before the shrink, so zero shows that
  // emplace_back() without arguments value-initializes the element.
  EXPECT_EQ(v.back(), 0u);
}

// What the container reads from itself must survive its own growth: each
// round fills the capacity first, so the next write reallocates.
TEST(Vec, TakesItsOwnElements) {
  Vec<std::uint32_t> v;
  // The first element stays 7 through all rounds, which gives the push below a known value to look
  // for.
  ASSERT_TRUE(v.push_back(7));
  for (int round = 0; round < 6; ++round) {
    while (v.size() < v.capacity()) ASSERT_TRUE(v.push_back(v.back() + 1));
    // The expected contents are kept in a std::vector, so the comparison does not rest on the
    // container under test.
    const std::vector<std::uint32_t> before(v.begin(), v.end());
    // v[0] lies in the block that this push has to replace. Were it read after the old block is
    // gone, the new last element would not be 7.
    ASSERT_TRUE(v.push_back(v[0]));
    EXPECT_EQ(v.back(), 7u);
    while (v.size() < v.capacity()) ASSERT_TRUE(v.push_back(v.back() + 1));
    const std::vector<std::uint32_t> full(v.begin(), v.end());
    // Source and destination are the same container: the pointer passed in refers to the old
    // block, so the copy must still find the elements once the storage has moved.
    ASSERT_TRUE(v.append(v.data(), v.size()));
    std::vector<std::uint32_t> twice = full;
    twice.insert(twice.end(), full.begin(), full.end());
    EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.end()), twice);
    EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.begin() + before.size()), before);
  }
}

TEST(String, AppendsItself) {
  String s = "abcdefgh";
  std::string expected = "abcdefgh";
  for (int round = 0; round < 5; ++round) {
    while (s.size() < s.capacity()) s += 'h';
    // Follows the fill loop: the string grew by some number of 'h', and resize adds the same ones
    // to the expected text.
    expected.resize(s.size(), 'h');
    ASSERT_TRUE(s.append(s));
    expected += expected;
    EXPECT_EQ(s, expected);
    while (s.size() < s.capacity()) s += 'h';
    expected.resize(s.size(), 'h');
    // The argument is a view into s itself. Since s begins with "abcdefgh" in all rounds, the
    // three bytes from position 2 are "cde", even when the append moves the buffer under the view.
    s += s.substr(2, 3);
    expected += "cde";
    EXPECT_EQ(s, expected);
  }
}

TEST(View, FromContainersAndArrays) {
  std::vector<int> owned = {1, 2, 3, 4};
  const View<const int> all = owned;
  EXPECT_EQ(all.size(), 4u);
  // subview(1, 2) of {1, 2, 3, 4} is {2, 3}, and indexing starts anew inside it, so [1] is 3.
  EXPECT_EQ(all.subview(1, 2)[1], 3);
  EXPECT_TRUE(all.subview(9).empty());
  // A View of non-const elements writes through to the container: the 7 lands in owned, and no
  // copy is involved.
  View<int> writable = owned;
  writable[0] = 7;
  EXPECT_EQ(owned[0], 7);
  // Static, because a constexpr view holds the array's address, and the address of an automatic
  // variable is no constant expression.
  static constexpr int table[] = {5, 6};
  constexpr View<const int> fixed = table;
  static_assert(fixed.size() == 2);
  Vec<int> v;
  ASSERT_TRUE(v.push_back(9));
  const View<const int> from_vec = v;
  EXPECT_EQ(from_vec.front(), 9);
}

// A pointer to Derived converts to a pointer to Base without a cast, which is what makes the pair
// useful below: a view that checked just for pointer conversion would accept it.
struct Base {
  int a;
};
struct Derived : Base {
  int b;
};

TEST(View, ConvertsFromTheSameElementTypeOnly) {
  // The trait answers false for a refused conversion instead of failing to compile, which works
  // only if the constructors drop out of overload resolution. The additional parentheses keep the
  // macro from splitting the template arguments at their comma.
  EXPECT_TRUE((std::is_constructible_v<View<const int>, std::vector<int>&>));
  EXPECT_TRUE((std::is_constructible_v<View<const int>, const std::vector<int>&>));
  EXPECT_TRUE((std::is_constructible_v<View<const int>, View<int>>));
  EXPECT_TRUE((std::is_constructible_v<View<int>, Vec<int>&>));
  // Writable elements are not made from const ones.
  EXPECT_FALSE((std::is_constructible_v<View<int>, const std::vector<int>&>));
  // A pointer that converts is not the same array: Derived is wider than
  // Base, so a Base view of it would step by the wrong size.
  EXPECT_FALSE((std::is_constructible_v<View<const Base>, const Vec<Derived>&>));
  EXPECT_FALSE((std::is_constructible_v<View<const Base>, std::vector<Derived>&>));
  EXPECT_FALSE((std::is_constructible_v<View<const Base>, View<Derived>>));
}

// The containers' preconditions stop the program in the builds that check
// them (the tests' own, outside Release).
TEST(Assertions, StopAtABrokenPrecondition) {
#if !QUARN_REPR_ASSERTS_ON
  GTEST_SKIP() << "built without QUARN_REPR_ASSERTS";
#else
  // In this style the child process runs the test binary again up to the death statement, instead
  // of going on from a plain fork, which is the dependable choice when threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Vec<int> v;
  // reserve(8) leaves allocated room behind the two elements, so v[2] below must be stopped by the
  // size and not by the capacity.
  ASSERT_TRUE(v.reserve(8) && v.push_back(1) && v.push_back(2));
  const Vec<int>& cv = v;
  Vec<int> none;
  const String s = "ab";
  const View<const int> view = v;
  const Optional<int> absent;
  // The second argument is a pattern searched for in the child's error output, so the text of the
  // failed condition is part of what is checked.
  EXPECT_DEATH((void)v[2], "assertion failed: i < size_");
  EXPECT_DEATH((void)cv[5], "assertion failed: i < size_");
  EXPECT_DEATH((void)none.back(), "assertion failed: size_ != 0");
  EXPECT_DEATH((void)none.front(), "assertion failed: size_ != 0");
  EXPECT_DEATH(none.pop_back(), "assertion failed: size_ != 0");
  EXPECT_DEATH((void)s[2], "assertion failed: i < size_");
  EXPECT_DEATH((void)String().back(), "assertion failed: size_ != 0");
  // Cutting "ab" at 2 is allowed and gives an empty Str; it is front() on the empty view that must
  // stop. The same holds for view.subview(2).back() below.
  EXPECT_DEATH((void)Str(s).substr(2).front(), "assertion failed: size_ != 0");
  EXPECT_DEATH((void)view[2], "assertion failed: i < size_");
  EXPECT_DEATH((void)view.subview(2).back(), "assertion failed: size_ != 0");
  EXPECT_DEATH((void)*absent, "assertion failed: has_");
  // In range, nothing happens.
  EXPECT_EQ(v[1] + cv.back() + s[1] + view.front(), 2 + 2 + 'b' + 1);
#endif
}

TEST(Optional, HoldsOrNot) {
  Optional<String> none;
  EXPECT_FALSE(none);
  none = String("x");
  // Fatal on failure, because dereferencing an empty Optional on the next line would break its
  // precondition.
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, "x");
  none.reset();
  EXPECT_FALSE(none.has_value());
}

using OutOfMemory = test::OutOfMemory;

TEST_F(OutOfMemory, IsAFlagAndKeepsWhatWasThere) {
  // A small limit makes growth fail after a few pushes. The push loop has no other end: it stops
  // when push_back returns false.
  limit = 64;
  Vec<std::uint64_t> v;
  std::size_t added = 0;
  while (v.push_back(added)) ++added;
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(v.size(), added);  // the failed push changed nothing
  EXPECT_GT(added, 0u);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], i);
  EXPECT_FALSE(v.reserve(1000));
  EXPECT_FALSE(v.resize(1000));
  EXPECT_EQ(v.size(), added);

  // Clears the flag raised by the failures above, so that the check after the small append speaks
  // for that append alone.
  memory::clear();
  String s;
  EXPECT_TRUE(s.append(Str("small")));
  EXPECT_FALSE(memory::exhausted());
  // The first append succeeds and the second must fail. If the first failed instead, this line
  // would still pass, but the final comparison with "smallxx" would not.
  EXPECT_FALSE(s.append(2, 'x') && s.append(Str(std::string(100, 'y'))));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(s, "smallxx");
}

TEST_F(OutOfMemory, FailedCopyKeepsTheOldContents) {
  Vec<std::uint64_t> v;
  ASSERT_TRUE(v.push_back(1) && v.push_back(2));
  Vec<std::uint64_t> big;
  // Both large sources are made before the limit is set: 100 elements of eight bytes and 200
  // characters would not fit under 64 bytes.
  ASSERT_TRUE(big.resize(100));
  String s = "old";
  const String long_text(std::string(200, 'n'));
  limit = 64;
  // An assignment has no result to report failure with, so the flag is the one sign that v still
  // holds its old elements.
  v = big;
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(std::vector<std::uint64_t>(v.begin(), v.end()), (std::vector<std::uint64_t>{1, 2}));
  memory::clear();
  s = long_text;
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(s, "old");
  // A copy that fits needs no allocation.
  memory::clear();
  Vec<std::uint64_t> small;
  ASSERT_TRUE(small.push_back(9));
  // The copy replaces the size as well as the elements: {1, 2} becomes {9}, not {9, 2}.
  v = small;
  EXPECT_FALSE(memory::exhausted());
  EXPECT_EQ(std::vector<std::uint64_t>(v.begin(), v.end()), (std::vector<std::uint64_t>{9}));
}

// A size that does not fit in size_t is refused before anything is
// allocated or copied.
TEST_F(OutOfMemory, SizesPastTheAddressSpace) {
  // Read at run time: g++ warns about the writes on the refused path when it
  // sees the size as a constant.
  volatile std::size_t largest = static_cast<std::size_t>(-1);
  const std::size_t max = largest;
  Vec<std::uint64_t> v;
  // With a 64-bit size_t this is 2^62 - 1 elements of eight bytes, a product past the range, so
  // the count has to be checked before it is multiplied.
  EXPECT_FALSE(v.reserve(max / 4));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_TRUE(v.empty());

  memory::clear();
  String s = "abc";
  // Adding the three bytes already there wraps to 2, and in the next case to 1, so a check on the
  // wrapped sum would find the string long enough.
  EXPECT_FALSE(s.append(max, 'x'));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(s, "abc");
  memory::clear();
  EXPECT_FALSE(s.append(max - 1, 'x'));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(s, "abc");

  memory::clear();
  Vec<char> chars;
  ASSERT_TRUE(chars.append("abc", 3));
  // The source has one character, so a copy begun before the size is refused would read far past
  // it.
  EXPECT_FALSE(chars.append("x", max));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(std::string(chars.begin(), chars.end()), "abc");
  memory::clear();
  ASSERT_TRUE(v.push_back(5));
  EXPECT_FALSE(v.append(v.data(), max));
  // Here the bytes to append fit by themselves: with 64 bits, 2^61 - 1 elements take 2^64 - 8
  // bytes. Together with the element already present they make 2^64, which wraps to 0.
  EXPECT_FALSE(v.append(v.data(), max / 8));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(v.size(), 1u);
}

// Fails the allocation after `countdown` more have succeeded.
int countdown = 0;
// With countdown at 2 the first two calls reach realloc and the third returns null. The counter
// then stays below zero, so later calls fail too until it is set again. As with realloc, a null
// result leaves the old block valid.
void* failing_later(void* old, std::size_t bytes) {
  return countdown-- > 0 ? std::realloc(old, bytes) : nullptr;
}

void every_allocation_fails_in_turn(const std::string& bytes, std::uint32_t span_count);

// Every allocation of a whole call, failed in turn, for every derive, for
// both kinds of fallback, with alternatives and in names mode: each gives
// the out-of-memory status, never a crash or an answer built from half-made
// parts.
TEST_F(OutOfMemory, AtEveryAllocationOfACall) {
  // No failing function is in place while the inputs are lexed and encoded; the helper installs
  // its own later and takes it out with the same null call.
  memory::set_reallocate(nullptr);
  for (const char* source :
       {"#[repr(u8)] #[derive(Clone)] enum E { A = 1, #[quarn(other)] B, C = 1 << 3 }",
        "#[repr(u8)] enum E { A = 1, B, #[quarn(other)] O(u8), C = Self::B << 3 }",
        R"(#[repr(u8)] #[quarn(human_readable = "names", rename_all = "snake_case")]
           enum E { LightBlue = 1, #[quarn(rename = "x\ty")] B, #[quarn(other)] O })",
        R"(#[repr(i128)] #[quarn(human_readable = "names")]
           enum E { A = -1, #[quarn(other)] O(i128), #[quarn(alternatives = [7])] C })",
        "#[repr(i8)] enum E { #[quarn(alternatives = [2, -4..0, 10..=12])] A = 1, B, C }",
        "#[repr(u8)] enum E { #[quarn(alternatives = [2, 3..5])] A = 1, #[quarn(other)] O(u8) }",
        "#[repr(u8)] #[quarn(tag = \"op\", content = \"d\")] enum E { A { x: Self } = 1, B(u8), "
        "C(u8, u8), #[quarn(other)] D }",
        "#[repr(i8)] #[quarn(tag = \"t\")] enum E { A { x: u8 } = -1, C }"}) {
    const test::Lexed input = test::lexed(source);
    std::string bytes;
    wire::encode(input.ts, bytes);
    every_allocation_fails_in_turn(bytes, static_cast<std::uint32_t>(input.map.size()));
  }
}

// A function returning void, as ASSERT_EQ needs, since it leaves by a plain return. The answer of
// an undisturbed call is taken first for each derive and serves as the measure for the call that
// finally succeeds.
void every_allocation_fails_in_turn(const std::string& bytes, std::uint32_t span_count) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int derive :
       {QR_DERIVE_SERIALIZE, QR_DERIVE_DESERIALIZE, QR_DERIVE_INTO, QR_DERIVE_TRY_FROM}) {
    qr_bytes whole{};
    ASSERT_EQ(qr_expand(derive, data, bytes.size(), span_count, &whole), QR_OK);
    memory::set_reallocate(failing_later);
    int failures = 0;
    // Has no bound of its own: n grows until the call gets all the allocations it asks for. Every
    // smaller n has then failed one allocation, the first, the second and so on.
    for (int n = 0;; ++n) {
      countdown = n;
      qr_bytes out{};
      const qr_status status = qr_expand(derive, data, bytes.size(), span_count, &out);
      if (status == QR_OK) {
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(out.data), out.len),
                  std::string_view(reinterpret_cast<const char*>(whole.data), whole.len));
        qr_bytes_free(&out);
        break;
      }
      ++failures;
      EXPECT_EQ(status, QR_OUT_OF_MEMORY) << "allocation " << n;
      // Freed after a failure too, so qr_bytes_free must cope with whatever a failed call leaves
      // in out.
      qr_bytes_free(&out);
    }
    // Taken out before the next derive, whose reference call must not meet an exhausted countdown.
    memory::set_reallocate(nullptr);
    // Guards the test itself: if the allocations went past the installed function, the first call
    // would succeed and the loop would prove nothing.
    EXPECT_GT(failures, 3) << "derive " << derive;
    qr_bytes_free(&whole);
  }
}

}  // namespace
}  // namespace quarn_repr
