#include "generate/template.hpp"

#include <cstring>
#include <new>

#include "base/atomic.hpp"
#include "base/memory.hpp"

namespace quarn_repr::tpl {

namespace {

// Writes the steps and the words into a block with room for both: a
// template has no more steps, and no more bytes of words, than characters.
struct Reader {
  Step* steps;
  char* words;
  View<const Str> slots;
  std::uint32_t step_count = 0;
  std::uint32_t word_bytes = 0;
  std::uint32_t slots_used = 0;

  bool operator()(Step s, Str text) {
    if (s.op == Op::hole) {
      const std::size_t slot = detail::slot_of(slots, text);
      if (slot == slots.size()) return false;
      s.at = static_cast<std::uint16_t>(slot);
      if (slot + 1 > slots_used) slots_used = static_cast<std::uint32_t>(slot + 1);
    } else if (s.op == Op::word || s.op == Op::literal) {
      s.at = static_cast<std::uint16_t>(word_bytes);
      s.len = static_cast<std::uint16_t>(text.size());
      std::memcpy(words + word_bytes, text.data(), text.size());
      word_bytes += static_cast<std::uint32_t>(text.size());
    }
    steps[step_count++] = s;
    return true;
  }
};

}  // namespace

const Compiled* Template::compiled() {
  // Read with acquire, so that the block is seen whole.
  if (const Compiled* done = atomic::load(&compiled_)) return done;
  // One read, into room for the most the text can hold: a few kilobytes
  // for all templates, once per process.
  const std::size_t n = text_.size();
  QUARN_REPR_ASSERT(n <= max_text);
  void* block = memory::resize(nullptr, sizeof(Compiled) + n * sizeof(Step) + n);
  if (block == nullptr) return nullptr;
  auto* c = new (block) Compiled;
  c->room = static_cast<std::uint32_t>(n);
  Reader reader{reinterpret_cast<Step*>(c + 1), reinterpret_cast<char*>(c + 1) + n * sizeof(Step),
                slots_};
  const bool valid = detail::scan(text_, reader);
  QUARN_REPR_ASSERT(valid);
  // A template with a fault has no steps; the checked builds refuse it.
  c->step_count = valid ? reader.step_count : 0;
  c->word_bytes = valid ? reader.word_bytes : 0;
  c->slots_used = valid ? reader.slots_used : 0;
  // Another thread may have read it meanwhile: the first block stays.
  const Compiled* first = atomic::swap_if(&compiled_, nullptr, c);
  if (first == nullptr) return c;
  memory::release(block);
  return first;
}

Bound::Bound(TokenStream& ts, Template& t) : pool_(&ts) {
  const Compiled* c = t.compiled();
  if (c == nullptr) return;
  steps_ = c->steps();
  step_count_ = c->step_count;
  words_ = c->words();
  slots_used_ = c->slots_used;
  base_ = ts.keep(Str(words_, c->word_bytes)).offset;
}

void fill_other(TokenStream& ts, const Fill& f) {
  switch (f.kind) {
    case Fill::Kind::name:
      ts.push(f.token);
      break;
    case Fill::Kind::string:
      ts.string_literal(f.text);
      break;
    case Fill::Kind::splice:
      f.append(f.context, ts);
      break;
    case Fill::Kind::empty:
      break;
  }
}

// The steps in order. A word or a punctuation step becomes its token with
// no branch on its kind: a dispatch per token would mispredict at nearly
// every step of a template that runs once.
void interpret(TokenStream& ts, View<const Step> steps, const char* words, std::uint32_t base,
               const Fill* fills) {
  for (const Step& s : steps) {
    if (s.op <= Op::joint) {
      const bool word = s.op == Op::word;
      Token t;
      t.kind = word ? Kind::ident : Kind::punct;
      t.ch = s.ch;
      t.spacing = s.op == Op::joint ? Spacing::joint : Spacing::alone;
      t.text = s.at + (base & (0u - static_cast<std::uint32_t>(word)));
      t.len = s.len;
      ts.push(t);
      continue;
    }
    if (s.op == Op::hole && fills[s.at].kind == Fill::Kind::name) {
      ts.push(fills[s.at].token);
      continue;
    }
    switch (s.op) {
      case Op::literal:
        ts.literal(Str(words + s.at, s.len));
        break;
      case Op::open:
        ts.begin_group(static_cast<Delim>(s.ch));
        break;
      case Op::close:
        ts.end_group();
        break;
      case Op::hole:
        fill_other(ts, fills[s.at]);
        break;
      default:
        break;
    }
  }
}

void Naming::fill(TokenStream& ts, const Ident& v, Fill* fills) const {
  fills[variant].set(emit::keep(ts, v));
  fills[constant] = prefix.empty() ? fills[variant] : Fill::of(emit::constant(ts, prefix, v));
}

void per_variant(TokenStream& ts, const Input& input, const Bound& each, Fill* fills,
                 const Naming& names) {
  for (const Variant& v : input.variants) {
    names.fill(ts, v.ident, fills);
    each.replay(ts, fills);
  }
}

void per_variant(TokenStream& ts, const Input& input, const Bound& each, const Bound* held,
                 Fill* fills, const Naming& names) {
  for (const Variant& v : input.variants) {
    if (v.holds && held == nullptr) continue;
    names.fill(ts, v.ident, fills);
    (v.holds ? *held : each).replay(ts, fills);
  }
}

}  // namespace quarn_repr::tpl
