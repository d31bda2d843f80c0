/*
 * Names and copies the pieces that a tagged enum's generated code is built from. A prefix that
 * begins no identifier in the field types is found first and joined to the words of the generated
 * items. The other functions then write numbered names, members and field types into the stream
 * they are given. The input's tokens are only read.
 */
#include "generate/tagged.hpp"

#include "generate/copy.hpp"

namespace quarn_repr::tagged {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace tagged_templates {

bool starts_with_prefix(const TokenStream& in, std::uint32_t begin, std::uint32_t end, Str p) {
  for (std::uint32_t i = begin; i < end; ++i) {
    if (in[i].kind == Kind::ident && in.text(i).starts_with(p)) return true;
  }
  return false;
}

}  // namespace tagged_templates

String prefix(const Input& input) {
  using tagged_templates::starts_with_prefix;
  const TokenStream& in = *input.tokens;
  String p = "__";
  // With `__T` in a field type, `__` clashes and grows to `___`, which `__T` does not start with,
  // so the second pass returns it.
  for (;;) {
    bool clash = input.ident.text.starts_with(p) || input.repr.text.starts_with(p);
    for (const TaggedField& f : input.tagging.fields) {
      clash = clash || starts_with_prefix(in, f.type_begin, f.type_end, p);
    }
    // Out of memory the call is failing: any name will do.
    const std::size_t before = p.size();
    if (!clash || !p.append(Str("_")) || p.size() == before) return p;
  }
}

tpl::Fill named(TokenStream& ts, Str prefix, Str word) {
  char text[64];
  // A name of up to 64 bytes is joined on the stack, a longer one through a String.
  if (prefix.size() + word.size() > sizeof text) {
    String long_name = prefix;
    long_name += word;
    return tpl::word(ts, long_name);
  }
  __builtin_memcpy(text, prefix.data(), prefix.size());
  __builtin_memcpy(text + prefix.size(), word.data(), word.size());
  return tpl::word(ts, Str(text, prefix.size() + word.size()));
}

void numbered(TokenStream& out, Str stem, std::size_t n) {
  char text[48];
  // 24 stem bytes and the 20 digits of the largest 64-bit number make 44, within the 48 of `text`.
  std::size_t len = stem.size() < 24 ? stem.size() : 24;
  __builtin_memcpy(text, stem.data(), len);
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) text[len++] = digits[--count];
  if (stem.empty()) {
    out.literal(Str(text, len));
  } else {
    out.ident(Str(text, len));
  }
}

void decimal(TokenStream& out, std::size_t value) { numbered(out, Str(), value); }

void member(TokenStream& out, const Input& input, std::uint32_t field, std::uint32_t index) {
  const TokenStream& in = *input.tokens;
  const TaggedField& f = input.tagging.fields[field];
  if (f.name == no_index) {
    decimal(out, index);
    return;
  }
  const Token& t = in[f.name];
  out.ident(in.text(t), t.span, t.raw);
}

void field_type(TokenStream& out, const Input& input, std::uint32_t field) {
  const TaggedField& f = input.tagging.fields[field];
  emit::copy_range(out, *input.tokens, f.type_begin, f.type_end, Delim::paren, &input.ident);
}

}  // namespace quarn_repr::tagged
