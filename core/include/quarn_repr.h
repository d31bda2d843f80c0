/* The C ABI between the quarn_repr compiler plug-in (Rust) and its core (C++).
 *
 * The only interface between the two sides. Token streams cross as a compact
 * wire buffer; spans cross as indices into a table that the caller keeps, in
 * which index 0 is the call-site span. No C++ exception crosses this boundary,
 * and every buffer is freed by the side that allocated it.
 *
 * Wire format: a sequence of records, integers little-endian, no padding.
 *
 *   0x01 IDENT    flags:u8 span:u32 len:u32 text[len]
 *                 flags bit 0: raw identifier (text is written without r#)
 *   0x02 PUNCT    ch:u8 spacing:u8 span:u32
 *                 ch is one of QR_PUNCT_CHARS; spacing 0 alone, 1 joint
 *   0x03 LITERAL  span:u32 len:u32 text[len]   (the literal's source text)
 *   0x04 OPEN     delim:u8 span:u32 open:u32 close:u32
 *                 delim 0 (), 1 {}, 2 [], 3 invisible; span is the whole
 *                 group, open and close its delimiters
 *   0x05 CLOSE    closes the innermost open group
 *   0x06 GROUP    delim:u8 span:u32
 *                 opens a group as OPEN does, whose delimiters have the
 *                 group's own span
 *
 * Text is UTF-8. A buffer is well formed when every record is complete, every
 * OPEN or GROUP has its CLOSE, and every span index is below the span count
 * given. Output buffers use the same span table and write every group as
 * GROUP: the compiler sets a made group's three spans from one. Nesting depth
 * is not limited by the format; both sides read it without recursion.
 */
#ifndef QUARN_REPR_H
#define QUARN_REPR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The characters the compiler accepts as a punctuation token, `'` included
 * (a lifetime's first half). The one list of them: both codecs use it. */
#define QR_PUNCT_CHARS "=<>!~+-*/%^&|@.,;:#$?'"

enum {
  QR_WIRE_IDENT = 1,
  QR_WIRE_PUNCT = 2,
  QR_WIRE_LITERAL = 3,
  QR_WIRE_OPEN = 4,
  QR_WIRE_CLOSE = 5,
  QR_WIRE_GROUP = 6
};

enum {
  QR_DERIVE_SERIALIZE = 0,
  QR_DERIVE_DESERIALIZE = 1,
  QR_DERIVE_INTO = 2,
  QR_DERIVE_TRY_FROM = 3
};

typedef enum qr_status {
  /* `out` holds the answer: the implementation, or compile-error tokens. */
  QR_OK = 0,
  /* The input buffer is malformed; `out` holds a UTF-8 message. */
  QR_BAD_WIRE = 1,
  /* Memory ran out; `out` is empty or holds a message. */
  QR_OUT_OF_MEMORY = 2,
  /* An argument is invalid (null pointer, unknown derive); message in `out`. */
  QR_BAD_ARGUMENT = 3,
  /* An internal failure; `out` holds a UTF-8 message. */
  QR_INTERNAL = 4
} qr_status;

/* A byte buffer allocated by the core; release it with qr_bytes_free. */
typedef struct qr_bytes {
  uint8_t *data;
  size_t len;
} qr_bytes;

/* Runs one derive on one item. `input` is the item's token stream in wire
 * format; `span_count` is the size of the caller's span table, at least 1.
 * On return `*out` holds the output stream (QR_OK) or a message (any other
 * status); the caller frees it with qr_bytes_free. An item the derive
 * rejects, however deeply nested, is answered with compile-error tokens and
 * QR_OK; QR_BAD_WIRE is only ever the sender's fault. Never throws, never
 * aborts. */
qr_status qr_expand(int derive, const uint8_t *input, size_t input_len, uint32_t span_count,
                    qr_bytes *out);

/* Frees a buffer returned by qr_expand. Accepts an empty buffer. */
void qr_bytes_free(qr_bytes *bytes);

/* The declarations table: `index` 0 to 3, in the order of the QR_DERIVE_
 * values. Other hosts of this ABI learn the derives' names, helper
 * attributes and entries from it. Returns 0 for an index out of range.
 * Strings are static, NUL-terminated; helper names are separated by commas
 * (empty when there is none). */
int qr_declaration(uint32_t index, const char **derive_name, const char **helper_attributes,
                   const char **entry);

#ifdef __cplusplus
}
#endif

#endif /* QUARN_REPR_H */
