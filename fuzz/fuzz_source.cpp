// Arbitrary bytes as Rust source: the lexer never crashes and locates its
// error in its own span table; whatever lexes goes through both entries,
// directly and through the C ABI.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "lexer/lexer.hpp"

using namespace quarn_repr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  SourceMap map;
  auto lexed = lex(source, map);
  if (!lexed) {
    // Bad source is always somewhere in the source, never at the call site.
    FUZZ_CHECK(lexed.error().start < map.size() && lexed.error().end < map.size());
    FUZZ_CHECK(!map.is_call_site(lexed.error().start));
    FUZZ_CHECK(!lexed.error().message.empty());
    return 0;
  }
  fuzz::check_entries(*lexed, map.size());
  return 0;
}
