// Turns a derive's output stream into text: readable Rust source for people
// and rustfmt, or a one-tree-per-line listing with spans for exact checks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lexer/lexer.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::cli {

// Groups nested deeper than this are indented no further than this, in the
// source and in the token listing alike: a line then costs at most its text
// and this many levels, and the output grows linearly with the input.
inline constexpr std::size_t indent_limit = 32;

// Appends `ts` as Rust source, laid out much as rustfmt lays out the
// generated impls: blocks indented by four spaces, one statement or match arm
// per line, long call arguments broken one per line. No token is added or
// dropped, so where rustfmt adds one (a where clause's trailing comma) or
// drops one (the comma after a block arm) the two differ. Ends with a newline.
// Groups deeper than indent_limit are indented as deep as indent_limit.
void print_source(const TokenStream& ts, std::string& out);

// What a derive returned in place of an implementation.
struct CompileError {
  std::string message;
  SpanId start = call_site;  // span of `compile_error` and `!`
  SpanId end = call_site;    // span of the brace group
};

// Recognises a stream that is exactly `compile_error ! { "literal" }`.
std::optional<CompileError> as_compile_error(const TokenStream& ts);

}  // namespace quarn_repr::cli
