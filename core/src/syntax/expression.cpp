// Discriminant expressions and default field values: where they end.
#include "syntax/parser.hpp"
#include "tokens/operators.hpp"

namespace quarn_repr::syntax_detail {

// Keywords after which an expression still expects an operand.
bool keeps_operand(Str w) {
  static constexpr Str words[] = {"async",  "become", "box",  "break", "const",  "do",
                                  "else",   "for",    "if",   "in",    "let",    "loop",
                                  "match",  "move",   "mut",  "ref",   "return", "static",
                                  "unsafe", "while",  "yield"};
  for (Str k : words) {
    if (k == w) return true;
  }
  return false;
}

// Length in tokens of the operator at `c` when it follows an operand: the
// longest compound operator its joint punctuation spells, else one.
int operator_length(const Cursor& c) {
  char text[max_operator_length] = {};
  std::size_t n = 0;
  for (Cursor k = c; n < max_operator_length; bump(k)) {
    const Token* t = k.get();
    if (!t || t->kind != Kind::punct || t->ch == ',') break;
    text[n++] = t->ch;
    if (t->spacing != Spacing::joint) break;
  }
  const std::size_t length = quarn_repr::operator_length({text, n});
  return length > 1 ? static_cast<int>(length) : 1;
}

// Finds the end of an expression: the next `,` outside any group, or the end.
// Group contents are opaque; what needs care is the commas that stand outside
// groups in generic arguments (`f::<A, B>()`, `<T as Tr<A, B>>::X`, `x as
// S<A, B>`) and closure parameters (`|a, b| 0`), while `<` and `|` after an
// operand are operators.
bool Parser::expression(Cursor& c) {
  if (c.eof() || c.is_punct(',')) return fail_expected(c, "expression");
  bool operand = true;  // whether an operand comes next
  while (!c.eof() && !c.is_punct(',')) {
    const Token& t = *c.get();
    if (is_turbofish(c)) {
      bump(c, 2);
      if (!generic_args(c)) return false;
      operand = false;
      continue;
    }
    switch (t.kind) {
      case Kind::ident:
        if (is_keyword(c, "as")) {
          bump(c);
          if (!type(c, false)) return false;
          operand = false;
        } else if (is_keyword(c, "for") && next(c).is_punct('<')) {  // a closure binder
          bump(c);
          if (!generic_params(c)) return false;
          operand = true;
        } else {
          operand = !t.raw && keeps_operand(c.stream().text(t));
          bump(c);
        }
        break;
      case Kind::punct:
        if (!operand) {
          if (t.ch == '?') {
            bump(c);
          } else {
            bump(c, operator_length(c));
            operand = true;
          }
        } else if (t.ch == '<') {
          if (!qself(c)) return false;
          operand = false;
        } else if (t.ch == '|') {
          bump(c);
          if (!closure_params(c)) return false;
        } else if (is_lifetime(c)) {  // a label
          bump(c, 2);
          operand = false;
        } else {
          bump(c);  // a prefix operator
        }
        break;
      default:  // literals and groups
        bump(c);
        operand = false;
        break;
    }
  }
  return true;
}

// After the opening `|`: patterns with optional types, up to the closing `|`,
// then an optional return type.
bool Parser::closure_params(Cursor& c) {
  while (!c.eof()) {
    if (c.is_punct('|')) {
      bump(c);
      if (is_arrow(c)) {
        bump(c, 2);
        if (!type(c, false)) return false;
      }
      return true;
    }
    if (is_lone_colon(c)) {
      bump(c);
      if (!type(c, false)) return false;
    } else if (is_turbofish(c)) {
      bump(c, 2);
      if (!generic_args(c)) return false;
    } else {
      bump(c);
    }
  }
  return fail_expected(c, "`|`");
}

}  // namespace quarn_repr::syntax_detail
