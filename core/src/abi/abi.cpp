// The C ABI: argument checks, decoding, the entry, encoding. No exception
// leaves these functions.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "entry/derive.hpp"
#include "quarn_repr.h"

namespace {

using namespace quarn_repr;

// A buffer of `len` bytes for the caller, who frees it with qr_bytes_free;
// nullptr when memory ran out.
std::uint8_t* caller_buffer(std::size_t len, qr_bytes* out) {
  auto* data = static_cast<std::uint8_t*>(std::malloc(len));
  if (data == nullptr) return nullptr;
  out->data = data;
  out->len = len;
  return data;
}

// Returns `status` with `message` in `out`, or with nothing there when even
// the message finds no memory.
qr_status failure(qr_status status, std::string_view message, qr_bytes* out) {
  if (std::uint8_t* data = caller_buffer(message.size(), out)) {
    std::memcpy(data, message.data(), message.size());
  }
  return status;
}

// qr_expand once its out-parameter is known to be valid; may throw.
qr_status expand_into(int derive, const std::uint8_t* input, std::size_t input_len,
                      std::uint32_t span_count, qr_bytes* out) {
  if (derive != QR_DERIVE_SERIALIZE && derive != QR_DERIVE_DESERIALIZE) {
    return failure(QR_BAD_ARGUMENT, "unknown derive " + std::to_string(derive), out);
  }
  if (input == nullptr && input_len != 0) {
    return failure(QR_BAD_ARGUMENT, "null input with a nonzero length", out);
  }
  // Index 0, the call site, is what the answer's own tokens point at.
  if (span_count == 0) return failure(QR_BAD_ARGUMENT, "empty span table", out);

  const wire::Decoded decoded = wire::decode({input, input_len}, span_count);
  if (!decoded) return failure(QR_BAD_WIRE, decoded.error().message, out);
  const TokenStream answer =
      expand(derive == QR_DERIVE_SERIALIZE ? Derive::serialize : Derive::deserialize, *decoded);
  if (!answer.balanced()) return failure(QR_INTERNAL, "the answer has an unclosed group", out);

  // Encoded straight into the buffer handed over: answers run to megabytes.
  const std::size_t len = wire::encoded_size(answer);
  if (len == 0) return QR_OK;
  std::uint8_t* data = caller_buffer(len, out);
  if (data == nullptr) return failure(QR_OUT_OF_MEMORY, "out of memory", out);
  wire::encode(answer, data);
  return QR_OK;
}

// The declarations with NUL-terminated strings and joined helper names.
struct Declaration {
  std::string name, helpers, entry;
};

const std::vector<Declaration>& declaration_table() {
  static const std::vector<Declaration> table = [] {
    std::vector<Declaration> rows;
    for (const DeriveDeclaration& d : declarations()) {
      Declaration row{std::string(d.name), {}, std::string(d.entry)};
      for (std::string_view helper : d.helper_attributes) {
        if (!row.helpers.empty()) row.helpers += ',';
        row.helpers += helper;
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }();
  return table;
}

}  // namespace

extern "C" qr_status qr_expand(int derive, const uint8_t* input, size_t input_len,
                               uint32_t span_count, qr_bytes* out) {
  if (out == nullptr) return QR_BAD_ARGUMENT;
  *out = qr_bytes{nullptr, 0};
  try {
    return expand_into(derive, input, input_len, span_count, out);
  } catch (const std::bad_alloc&) {
    qr_bytes_free(out);
    return failure(QR_OUT_OF_MEMORY, "out of memory", out);
  } catch (const std::exception& e) {
    qr_bytes_free(out);
    return failure(QR_INTERNAL, e.what(), out);
  } catch (...) {
    qr_bytes_free(out);
    return failure(QR_INTERNAL, "unknown exception", out);
  }
}

extern "C" void qr_bytes_free(qr_bytes* bytes) {
  if (bytes == nullptr) return;
  std::free(bytes->data);
  *bytes = qr_bytes{nullptr, 0};
}

extern "C" int qr_declaration(uint32_t index, const char** derive_name,
                              const char** helper_attributes, const char** entry) {
  try {
    const auto& table = declaration_table();
    if (index >= table.size()) return 0;
    const Declaration& row = table[index];
    if (derive_name != nullptr) *derive_name = row.name.c_str();
    if (helper_attributes != nullptr) *helper_attributes = row.helpers.c_str();
    if (entry != nullptr) *entry = row.entry.c_str();
    return 1;
  } catch (...) {
    return 0;  // the table could not be built; a later call tries again
  }
}
