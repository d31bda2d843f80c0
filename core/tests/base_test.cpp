// The core's own small types: views that convert to and from the standard
// ones, a vector that grows by realloc, and out-of-memory as a flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "base/memory.hpp"
#include "base/optional.hpp"
#include "base/string.hpp"
#include "base/view.hpp"
#include "quarn_repr.h"
#include "support.hpp"

namespace quarn_repr {
namespace {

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
  EXPECT_EQ(s.find('o', 5), 7u);
  EXPECT_EQ(s.find("world"), 6u);
  EXPECT_EQ(s.find('z'), Str::npos);
  EXPECT_TRUE(s.starts_with("hello") && s.ends_with("world") && !s.starts_with("world"));
  EXPECT_TRUE(s.substr(20).empty());  // a start past the end is clamped
  EXPECT_EQ(s.substr(6, 100), "world");
  static_assert(Str("abc").size() == 3 && Str("abc") == "abc" && Str("abc").find('c') == 2);
}

TEST(String, AppendsAndConverts) {
  String s = "value ";
  append_decimal(s, 0ull);
  s += ' ';
  append_decimal(s, 4294967295ull);
  s += ' ';
  append_decimal(s, -9223372036854775807ll - 1);
  s.append(2, '!');
  EXPECT_EQ(s, "value 0 4294967295 -9223372036854775808!!");
  const std::string out = s;
  EXPECT_EQ(out, std::string(s.view()));
  String from_std = std::string("abc");
  EXPECT_EQ(from_std, "abc");
  String copy = from_std;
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
  std::uint64_t sum = 0;
  for (std::uint32_t x : v) sum += x;
  EXPECT_EQ(sum, 100000ull * 99999 / 2);
  Vec<std::uint32_t> copy = v;
  copy.pop_back();
  EXPECT_EQ(copy.size(), 99999u);
  EXPECT_EQ(v.back(), 99999u);
  EXPECT_TRUE(v.resize(3));
  EXPECT_TRUE(v.append(copy.data() + 10, 2));
  EXPECT_EQ(std::vector<std::uint32_t>(v.begin(), v.end()),
            (std::vector<std::uint32_t>{0, 1, 2, 10, 11}));
  EXPECT_TRUE(v.emplace_back());
  EXPECT_EQ(v.back(), 0u);
}

TEST(View, FromContainersAndArrays) {
  std::vector<int> owned = {1, 2, 3, 4};
  const View<const int> all = owned;
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(all.subview(1, 2)[1], 3);
  EXPECT_TRUE(all.subview(9).empty());
  View<int> writable = owned;
  writable[0] = 7;
  EXPECT_EQ(owned[0], 7);
  static constexpr int table[] = {5, 6};
  constexpr View<const int> fixed = table;
  static_assert(fixed.size() == 2);
  Vec<int> v;
  ASSERT_TRUE(v.push_back(9));
  const View<const int> from_vec = v;
  EXPECT_EQ(from_vec.front(), 9);
}

TEST(Optional, HoldsOrNot) {
  Optional<String> none;
  EXPECT_FALSE(none);
  none = String("x");
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, "x");
  none.reset();
  EXPECT_FALSE(none.has_value());
}

// Fails every allocation of more than `limit` bytes.
std::size_t limit = 0;
void* limited(void* old, std::size_t bytes) {
  return bytes > limit ? nullptr : std::realloc(old, bytes);
}

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    memory::clear();
    previous_ = memory::set_reallocate(limited);
  }
  void TearDown() override {
    memory::set_reallocate(previous_);
    memory::clear();
  }

 private:
  memory::Reallocate previous_ = nullptr;
};

TEST_F(OutOfMemory, IsAFlagAndKeepsWhatWasThere) {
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

  memory::clear();
  String s;
  EXPECT_TRUE(s.append(Str("small")));
  EXPECT_FALSE(memory::exhausted());
  EXPECT_FALSE(s.append(2, 'x') && s.append(Str(std::string(100, 'y'))));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(s, "smallxx");
}

TEST_F(OutOfMemory, SizesPastTheAddressSpace) {
  limit = static_cast<std::size_t>(-1);
  Vec<std::uint64_t> v;
  EXPECT_FALSE(v.reserve(static_cast<std::size_t>(-1) / 4));
  EXPECT_TRUE(memory::exhausted());
  EXPECT_TRUE(v.empty());
}

// Fails the allocation after `countdown` more have succeeded.
int countdown = 0;
void* failing_later(void* old, std::size_t bytes) {
  return countdown-- > 0 ? std::realloc(old, bytes) : nullptr;
}

// Every allocation of a whole call, failed in turn: each gives the
// out-of-memory status, never a crash or an answer built from half-made
// parts.
TEST_F(OutOfMemory, AtEveryAllocationOfACall) {
  memory::set_reallocate(nullptr);
  const test::Lexed input =
      test::lexed("#[repr(u8)] #[derive(Clone)] enum E { A = 1, #[quarn(other)] B, C = 1 << 3 }");
  std::string bytes;
  wire::encode(input.ts, bytes);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto span_count = static_cast<std::uint32_t>(input.map.size());
  for (int derive : {QR_DERIVE_SERIALIZE, QR_DERIVE_DESERIALIZE}) {
    qr_bytes whole{};
    ASSERT_EQ(qr_expand(derive, data, bytes.size(), span_count, &whole), QR_OK);
    memory::set_reallocate(failing_later);
    int failures = 0;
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
      qr_bytes_free(&out);
    }
    memory::set_reallocate(nullptr);
    EXPECT_GT(failures, 3);
    qr_bytes_free(&whole);
  }
}

}  // namespace
}  // namespace quarn_repr
