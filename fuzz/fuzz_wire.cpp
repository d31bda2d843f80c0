// Arbitrary bytes as a wire buffer through the C ABI. Input layout: one byte
// choosing the derive (a few values are unknown derives), the span count as a
// little-endian u16 (0 is an invalid argument), then the buffer. The answer
// must agree with decoding the buffer and calling the entry directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"

using namespace quarn_repr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int derive = data[0] < 0xf0 ? data[0] & 3 : data[0] - 0xec;  // 4..19 are unknown
  const std::uint32_t span_count = data[1] | std::uint32_t{data[2]} << 8;
  const std::span<const std::uint8_t> buffer(data + 3, size - 3);

  qr_bytes out{nullptr, 0};
  const qr_status status = qr_expand(derive, buffer.data(), buffer.size(), span_count, &out);
  const std::string answer(reinterpret_cast<const char*>(out.data), out.len);
  qr_bytes_free(&out);
  FUZZ_CHECK(out.data == nullptr && out.len == 0);

  if (derive > QR_DERIVE_TRY_FROM || span_count == 0) {
    FUZZ_CHECK(status == QR_BAD_ARGUMENT && !answer.empty());
    return 0;
  }
  auto decoded = wire::decode(buffer, span_count);
  if (!decoded) {
    FUZZ_CHECK(status == QR_BAD_WIRE);
    FUZZ_CHECK(answer == decoded.error().message && !answer.empty() && fuzz::valid_utf8(answer));
    return 0;
  }
  FUZZ_CHECK(status == QR_OK);
  fuzz::check_answer_records(answer);
  auto reply = wire::decode(fuzz::as_bytes(answer), span_count);
  FUZZ_CHECK(reply.ok());
  (void)fuzz::check_answer(*reply, span_count);
  fuzz::check_stream(*decoded, span_count);
  TokenStream direct = expand(static_cast<Derive>(derive), *decoded);
  std::string want;
  wire::encode(direct, want);
  FUZZ_CHECK(answer == want);

  // Encoding what was decoded and decoding it again gives the same trees.
  std::string again;
  wire::encode(*decoded, again);
  auto twice = wire::decode(fuzz::as_bytes(again), span_count);
  FUZZ_CHECK(twice.ok());
  fuzz::check_same_trees(*decoded, *twice);
  return 0;
}
