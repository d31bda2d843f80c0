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

// Hands `bytes` over in a malloc'ed buffer; false when memory ran out.
bool give(std::string_view bytes, qr_bytes* out) {
  if (bytes.empty()) return true;
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
  if (data == nullptr) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  out->data = data;
  out->len = bytes.size();
  return true;
}

qr_status fail(qr_status status, std::string_view message, qr_bytes* out) {
  (void)give(message, out);  // without memory for it, the status alone
  return status;
}

qr_status run(int derive, const std::uint8_t* input, std::size_t input_len,
              std::uint32_t span_count, qr_bytes* out) {
  if (derive != QR_DERIVE_SERIALIZE && derive != QR_DERIVE_DESERIALIZE) {
    return fail(QR_BAD_ARGUMENT, "unknown derive " + std::to_string(derive), out);
  }
  if (input == nullptr && input_len != 0) {
    return fail(QR_BAD_ARGUMENT, "null input with a nonzero length", out);
  }
  // Index 0, the call site, is what the answer's own tokens point at.
  if (span_count == 0) return fail(QR_BAD_ARGUMENT, "empty span table", out);

  auto decoded = wire::decode({input, input_len}, span_count);
  TokenStream answer;
  if (decoded) {
    answer =
        expand(derive == QR_DERIVE_SERIALIZE ? Derive::serialize : Derive::deserialize, *decoded);
  } else if (wire::is_malformed(decoded.error())) {
    return fail(QR_BAD_WIRE, decoded.error().message, out);
  } else {
    answer = compile_error_tokens(decoded.error());
  }
  if (!answer.balanced()) return fail(QR_INTERNAL, "the answer has an unclosed group", out);

  std::string bytes;
  wire::encode(answer, bytes);
  return give(bytes, out) ? QR_OK : fail(QR_OUT_OF_MEMORY, "out of memory", out);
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
    return run(derive, input, input_len, span_count, out);
  } catch (const std::bad_alloc&) {
    qr_bytes_free(out);
    return fail(QR_OUT_OF_MEMORY, "out of memory", out);
  } catch (const std::exception& e) {
    qr_bytes_free(out);
    return fail(QR_INTERNAL, e.what(), out);
  } catch (...) {
    qr_bytes_free(out);
    return fail(QR_INTERNAL, "unknown exception", out);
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
