// The C ABI: argument checks, decoding, the entry, encoding. The core throws
// nothing (it builds without exceptions); running out of memory is the
// per-thread flag of base/memory.hpp, cleared at the start of each call and
// checked before an answer is handed over.
#include <cstdlib>
#include <cstring>

#include "abi/wire.hpp"
#include "base/atomic.hpp"
#include "base/memory.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
#include "entry/derive.hpp"
#include "quarn_repr.h"

namespace {

using namespace quarn_repr;

// A buffer of `len` bytes for the caller, who frees it with qr_bytes_free;
// nullptr when memory ran out.
std::uint8_t* caller_buffer(std::size_t len, qr_bytes* out) {
  auto* data = static_cast<std::uint8_t*>(std::malloc(len));
  if (data == nullptr) return nullptr;
  memory::advise_large(data, len);
  out->data = data;
  out->len = len;
  return data;
}

// Returns `status` with `message` in `out`, or with nothing there when even
// the message finds no memory.
qr_status failure(qr_status status, Str message, qr_bytes* out) {
  if (std::uint8_t* data = caller_buffer(message.size(), out)) {
    std::memcpy(data, message.data(), message.size());
  }
  return status;
}

qr_status out_of_memory(qr_bytes* out) { return failure(QR_OUT_OF_MEMORY, "out of memory", out); }

// qr_expand once its out-parameter is known to be valid.
qr_status expand_into(int derive, const std::uint8_t* input, std::size_t input_len,
                      std::uint32_t span_count, qr_bytes* out) {
  if (derive < QR_DERIVE_SERIALIZE || derive > QR_DERIVE_TRY_FROM) {
    String message("unknown derive ");
    append_decimal(message, static_cast<long long>(derive));
    return failure(QR_BAD_ARGUMENT, message, out);
  }
  if (input == nullptr && input_len != 0) {
    return failure(QR_BAD_ARGUMENT, "null input with a nonzero length", out);
  }
  // Index 0, the call site, is what the answer's own tokens point at.
  if (span_count == 0) return failure(QR_BAD_ARGUMENT, "empty span table", out);

  const wire::Decoded decoded = wire::decode({input, input_len}, span_count);
  // Whatever was built after an allocation failed is incomplete, though safe
  // to read: every container keeps what it had.
  if (memory::exhausted()) return out_of_memory(out);
  if (!decoded) return failure(QR_BAD_WIRE, decoded.error().message, out);
  // The QR_DERIVE_ values are Derive's, in order.
  const TokenStream answer = expand(static_cast<Derive>(derive), *decoded);
  if (memory::exhausted()) return out_of_memory(out);
  if (!answer.balanced()) return failure(QR_INTERNAL, "the answer has an unclosed group", out);

  // Encoded straight into the buffer handed over: answers run to megabytes.
  const std::size_t len = wire::encoded_size(answer);
  if (len == 0) return QR_OK;
  std::uint8_t* data = caller_buffer(len, out);
  if (data == nullptr) return out_of_memory(out);
  wire::encode(answer, data);
  return QR_OK;
}

// Each derive's helper attribute names joined with commas, NUL-terminated
// (names and entries are string literals, NUL-terminated already), in plain
// static storage that the first call fills. A function-local static or one
// with a destructor would call the C++ runtime (__cxa_guard_*,
// __cxa_atexit), which a C program does not link.
struct HelperLists {
  static constexpr std::size_t derives = 8;
  static constexpr std::size_t bytes = 256;
  char text[bytes];
  std::size_t start[derives];
  // False when the table has more derives or longer names than fit.
  bool complete;
};

HelperLists helper_lists;
// unfilled, then filling while one call writes helper_lists, then filled;
// read and written only through atomic::swap_if, whose full barrier makes
// what one call wrote before `filled` seen by every call that reads it.
long helper_lists_state;
enum : long { unfilled, filling, filled };

void fill(HelperLists& lists) {
  const View<const DeriveDeclaration> table = declarations();
  lists.complete = false;
  if (table.size() > HelperLists::derives) return;
  std::size_t used = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    lists.start[i] = used;
    for (Str helper : table[i].helper_attributes) {
      const bool comma = used != lists.start[i];
      // Room for the comma, the name and the closing NUL.
      if (HelperLists::bytes - used < comma + helper.size() + 1) return;
      if (comma) lists.text[used++] = ',';
      std::memcpy(lists.text + used, helper.data(), helper.size());
      used += helper.size();
    }
    lists.text[used++] = '\0';
  }
  lists.complete = true;
}

// The lists, filled by whichever call comes first; one that comes while
// another fills them waits the microseconds that takes.
const HelperLists& filled_helper_lists() {
  const long seen = atomic::swap_if(&helper_lists_state, unfilled, filling);
  if (seen == unfilled) {
    fill(helper_lists);
    atomic::swap_if(&helper_lists_state, filling, filled);
  } else {
    while (atomic::swap_if(&helper_lists_state, filled, filled) != filled) {
    }
  }
  return helper_lists;
}

}  // namespace

extern "C" qr_status qr_expand(int derive, const uint8_t* input, size_t input_len,
                               uint32_t span_count, qr_bytes* out) {
  if (out == nullptr) return QR_BAD_ARGUMENT;
  *out = qr_bytes{nullptr, 0};
  memory::clear();
  return expand_into(derive, input, input_len, span_count, out);
}

extern "C" void qr_bytes_free(qr_bytes* bytes) {
  if (bytes == nullptr) return;
  std::free(bytes->data);
  *bytes = qr_bytes{nullptr, 0};
}

extern "C" int qr_declaration(uint32_t index, const char** derive_name,
                              const char** helper_attributes, const char** entry) {
  const HelperLists& helpers = filled_helper_lists();
  const View<const DeriveDeclaration> table = declarations();
  if (!helpers.complete || index >= table.size()) return 0;
  if (derive_name != nullptr) *derive_name = table[index].name.data();
  if (helper_attributes != nullptr) *helper_attributes = helpers.text + helpers.start[index];
  if (entry != nullptr) *entry = table[index].entry.data();
  return 1;
}
