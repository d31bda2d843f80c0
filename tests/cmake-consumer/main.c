/* Expands `#[repr(u8)] enum E { A }` through the installed C ABI. */
#include <quarn_repr.h>
#include <stdio.h>
#include <string.h>

static size_t put_u32(uint8_t *p, uint32_t v) {
  /* Shifting puts the low byte first on any host: 0x01020304 becomes 04 03 02 01. */
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
  return 4;
}

/* Two single bytes and two 32-bit fields make a 10-byte header before the text, so `repr` takes 14
   bytes. The text goes in without its terminating NUL, as the length is stored. */
static size_t ident(uint8_t *p, const char *text, uint32_t span) {
  size_t n = 0, len = strlen(text);
  p[n++] = QR_WIRE_IDENT;
  p[n++] = 0;
  n += put_u32(p + n, span);
  n += put_u32(p + n, (uint32_t)len);
  memcpy(p + n, text, len);
  return n + len;
}

static size_t open_group(uint8_t *p, uint8_t delim, uint32_t span) {
  size_t n = 0;
  p[n++] = QR_WIRE_OPEN;
  p[n++] = delim;
  for (int i = 0; i < 3; ++i) n += put_u32(p + n, span);
  return n;
}

int main(void) {
  const char *name = NULL, *helpers = NULL, *entry = NULL;
  if (!qr_declaration(1, &name, &helpers, &entry) || strcmp(name, "Deserialize_repr") != 0 ||
      strcmp(helpers, "quarn") != 0) {
    fprintf(stderr, "unexpected declarations table\n");
    return 1;
  }

  uint8_t in[256];
  size_t n = 0;
  in[n++] = QR_WIRE_PUNCT;
  in[n++] = '#';
  in[n++] = 0;
  n += put_u32(in + n, 1);
  /* The delimiter codes used below are 2 for brackets, 0 for parentheses and 1 for braces. */
  n += open_group(in + n, 2, 2);
  n += ident(in + n, "repr", 3);
  n += open_group(in + n, 0, 4);
  n += ident(in + n, "u8", 5);
  in[n++] = QR_WIRE_CLOSE;
  in[n++] = QR_WIRE_CLOSE;
  n += ident(in + n, "enum", 6);
  n += ident(in + n, "E", 7);
  n += open_group(in + n, 1, 8);
  n += ident(in + n, "A", 9);
  in[n++] = QR_WIRE_CLOSE;

  qr_bytes out = {NULL, 0};
  qr_status status = qr_expand(QR_DERIVE_SERIALIZE, in, n, 10, &out);
  /* The output has to open with an identifier record, whose text starts after its 10-byte header. */
  int ok = status == QR_OK && out.len > 0 && out.data[0] == QR_WIRE_IDENT &&
           memcmp(out.data + 10, "impl", 4) == 0;
  /* Freed only after `ok` is computed, since that test reads `out.data`, and before the branch so
     that both exits release it. */
  qr_bytes_free(&out);
  if (!ok) {
    fprintf(stderr, "qr_expand gave status %d\n", (int)status);
    return 1;
  }
  puts("consumer: ok");
  return 0;
}
