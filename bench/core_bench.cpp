// The core on its own: parse plus generate from tokens already in memory, and
// the whole C ABI call (decode, expand, encode), for each derive on enums of 1
// to 100,000 variants. The counters give the time per variant, so a cost that
// grows faster than the input shows up as a rising figure down the sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "abi/wire.hpp"
#include "entry/derive.hpp"
#include "lexer/lexer.hpp"
#include "quarn_repr.h"

namespace {

using namespace quarn_repr;

// Every fourth variant has an explicit discriminant, so the parser also skips
// expressions; there is no fallback, so the deserializer's mismatch message
// lists every variant (its largest output).
std::string enum_source(std::int64_t variants) {
  std::string s = "#[repr(u32)]\npub enum Wide {\n";
  for (std::int64_t i = 0; i < variants; ++i) {
    s += "    V";
    s += std::to_string(i);
    if (i % 4 == 0) {
      s += " = ";
      s += std::to_string(i);
    }
    s += ",\n";
  }
  s += "}\n";
  return s;
}

struct Item {
  SourceMap spans;
  TokenStream tokens;
  std::string wire;
  bool ok = false;
};

Item lexed_item(std::int64_t variants) {
  Item item;
  Result<TokenStream> lexed = lex(enum_source(variants), item.spans);
  if (!lexed) return item;
  item.tokens = std::move(lexed).value();
  wire::encode(item.tokens, item.wire);
  item.ok = true;
  return item;
}

std::int64_t token_trees(const TokenStream& ts) {
  std::int64_t n = 0;
  for (const Token& t : ts.tokens()) n += t.kind != Kind::end;
  return n;
}

// An implementation starts with `impl`; compile-error tokens do not.
bool is_implementation(const TokenStream& ts) {
  return !ts.empty() && ts[0].kind == Kind::ident && ts.text(0) == "impl";
}

void set_counters(benchmark::State& state, std::int64_t variants, std::int64_t out_tokens) {
  using benchmark::Counter;
  state.counters["variants"] = static_cast<double>(variants);
  state.counters["out_tokens"] = static_cast<double>(out_tokens);
  state.counters["s_per_variant"] =
      Counter(static_cast<double>(variants), Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["out_tokens_per_s"] =
      Counter(static_cast<double>(out_tokens), Counter::kIsIterationInvariantRate);
}

void core_expand(benchmark::State& state, Derive derive) {
  const std::int64_t variants = state.range(0);
  const Item item = lexed_item(variants);
  if (!item.ok) return state.SkipWithError("the generated enum does not lex");
  std::int64_t out_tokens = 0;
  {
    // Also a warm-up: its memory is free again before the timed loop.
    const TokenStream first = expand(derive, item.tokens);
    if (!is_implementation(first)) return state.SkipWithError("the derive rejected the enum");
    out_tokens = token_trees(first);
  }

  for (auto _ : state) {
    TokenStream out = expand(derive, item.tokens);
    benchmark::DoNotOptimize(out.tokens().data());
    benchmark::ClobberMemory();
  }
  set_counters(state, variants, out_tokens);
}

void wire_round_trip(benchmark::State& state, Derive derive) {
  const std::int64_t variants = state.range(0);
  const Item item = lexed_item(variants);
  if (!item.ok) return state.SkipWithError("the generated enum does not lex");
  // The QR_DERIVE_ values are Derive's, in order.
  const int which = static_cast<int>(derive);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.wire.data());
  const auto span_count = static_cast<std::uint32_t>(item.spans.size());

  // Also a warm-up: its memory is free again before the timed loop.
  qr_bytes probe{};
  if (qr_expand(which, bytes, item.wire.size(), span_count, &probe) != QR_OK) {
    qr_bytes_free(&probe);
    return state.SkipWithError("qr_expand failed");
  }
  const std::size_t out_bytes = probe.len;
  qr_bytes_free(&probe);

  for (auto _ : state) {
    qr_bytes out{};
    const qr_status status = qr_expand(which, bytes, item.wire.size(), span_count, &out);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out.data);
    qr_bytes_free(&out);
  }
  set_counters(state, variants, token_trees(expand(derive, item.tokens)));
  state.counters["out_bytes"] = static_cast<double>(out_bytes);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n = 1; n <= 100'000; n *= 10) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(core_expand, serialize, Derive::serialize)->Apply(sizes);
BENCHMARK_CAPTURE(core_expand, deserialize, Derive::deserialize)->Apply(sizes);
BENCHMARK_CAPTURE(core_expand, into, Derive::into)->Apply(sizes);
BENCHMARK_CAPTURE(core_expand, try_from, Derive::try_from)->Apply(sizes);
BENCHMARK_CAPTURE(wire_round_trip, serialize, Derive::serialize)->Apply(sizes);
BENCHMARK_CAPTURE(wire_round_trip, deserialize, Derive::deserialize)->Apply(sizes);
BENCHMARK_CAPTURE(wire_round_trip, into, Derive::into)->Apply(sizes);
BENCHMARK_CAPTURE(wire_round_trip, try_from, Derive::try_from)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
