// Errors written the way rustc writes them: the message, the location, the
// source lines with the span underlined, and notes. Source lines are shown as
// rustc shows them, so that no raw control character reaches the terminal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/lexer.hpp"
#include "lexer/listing.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr::cli {

struct Mark {
  Location from;      // first character
  Location to;        // just after the last; equal to `from` for a point
  std::string label;  // written after the carets of a one-line mark
};

struct Diagnostic {
  std::string message;
  std::optional<Mark> mark;  // without one only the notes follow the message
  std::vector<std::string> notes;
  std::vector<std::string> helps;  // after the notes
  std::string_view level = "error";
};

namespace detail {

// The line at `line` (1-based) of `source`, without its line break; a CR
// before the LF goes, as rustc drops it when it loads the file.
inline std::string_view line_at(std::string_view source, std::uint32_t line) {
  std::size_t begin = 0;
  for (std::uint32_t l = 1; l < line; ++l) {
    const std::size_t nl = source.find('\n', begin);
    if (nl == std::string_view::npos) return {};
    begin = nl + 1;
  }
  std::size_t end = source.find('\n', begin);
  if (end == std::string_view::npos) end = source.size();
  if (end > begin && source[end - 1] == '\r') --end;
  return source.substr(begin, end - begin);
}

inline void append_utf8(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, utf8::encode(c, bytes));
}

// A source line as rustc 1.95 prints it: C0 controls and DEL as their control
// pictures (U+2400 + c, U+2421), a tab as four spaces, the text-direction
// controls as U+FFFD, ZWJ dropped. `columns` gets the display column where
// each character starts, plus one entry for the end of the line.
inline std::string shown(std::string_view line, std::vector<std::size_t>& columns) {
  std::string out;
  columns.clear();
  std::size_t column = 0;
  char32_t c = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = utf8::decode(line, i, c);
    if (n == 0) n = 1, c = 0xfffd;  // callers pass valid text; never loop on a bad byte
    i += n;
    columns.push_back(column);
    if (c == '\t') {
      out += "    ";
      column += 4;
    } else if (c < 0x20 || c == 0x7f) {
      append_utf8(c == 0x7f ? 0x2421 : 0x2400 + c, out);
      ++column;
    } else if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)) {
      append_utf8(0xfffd, out);
      ++column;
    } else if (c == 0x200d) {
      // dropped, zero width
    } else {
      append_utf8(c, out);
      ++column;
    }
  }
  columns.push_back(column);
  return out;
}

// Display column of 1-based character column `column` on a line.
inline std::size_t display_column(const std::vector<std::size_t>& columns, std::uint32_t column) {
  if (column == 0) return 0;
  return columns[std::min<std::size_t>(column - 1, columns.size() - 1)];
}

// rustc's test for the lines it keeps in a long multi-line span: blank lines,
// plain comments and lone delimiters say nothing.
inline bool says_something(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
  const auto starts = [&](std::string_view p) { return line.substr(0, p.size()) == p; };
  if (starts("//") && !starts("///") && !starts("//!")) return false;
  return !(line.size() == 1 && std::string_view("{}()[]").find(line[0]) != std::string_view::npos);
}

// Whether only blanks come before 1-based character column `column`.
inline bool blank_before(std::string_view line, std::uint32_t column) {
  std::uint32_t at = 1;
  for (std::size_t i = 0; i < line.size() && at < column; ++i) {
    const char c = line[i];
    if ((static_cast<unsigned char>(c) & 0xc0) == 0x80) continue;
    if (c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r') return false;
    ++at;
  }
  return true;
}

class Renderer {
 public:
  Renderer(std::string& out, std::size_t width) : out_(out), width_(width) {}

  void gutter() { line(std::string(width_ + 1, ' ') + "|"); }

  // `N | ` and `text` after `extra`, the column of a multi-line span.
  void source(std::uint32_t number, std::string_view extra, std::string_view text) {
    std::string n;
    append_number(number, n);
    std::string l(width_ - n.size(), ' ');
    l += n;
    l += " | ";
    l += extra;
    if (text.empty()) {
      line(std::move(l));
      return;
    }
    // The source keeps its own trailing blanks, as in rustc's output.
    out_ += l;
    out_ += text;
    out_ += '\n';
  }

  // `  | ` then `marks`.
  void under(std::string_view marks) {
    std::string l(width_ + 1, ' ');
    l += "| ";
    l += marks;
    line(std::move(l));
  }

  void elided() {
    std::string l = "...";
    l.append(width_ + 3 - std::min<std::size_t>(width_ + 3, l.size()), ' ');
    l += '|';
    line(std::move(l));
  }

  // rustc leaves no trailing blanks after its own marks.
  void line(std::string l) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out_ += l;
    out_ += '\n';
  }

 private:
  std::string& out_;
  std::size_t width_;
};

}  // namespace detail

inline std::size_t digits(std::uint32_t n) {
  std::size_t d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

// Appends `d` as rustc prints an error in `file` (whose text is `source`).
inline void render(const Diagnostic& d, std::string_view file, std::string_view source,
                   std::string& out) {
  using detail::display_column;
  out += d.level;
  out += ": ";
  out += d.message;
  out += '\n';
  std::vector<std::size_t> columns;
  if (!d.mark) {
    detail::Renderer r(out, 1);
    if (!d.notes.empty() || !d.helps.empty()) r.gutter();
    for (const std::string& note : d.notes) r.line("  = note: " + note);
    for (const std::string& help : d.helps) r.line("  = help: " + help);
    return;
  }
  const Mark& m = *d.mark;
  const std::uint32_t first = m.from.line;
  const std::uint32_t last = std::max(m.to.line, first);
  const std::size_t width = digits(last);
  detail::Renderer r(out, width);

  std::string head(width, ' ');
  head += "--> ";
  head += file;
  head += ':';
  append_number(first, head);
  head += ':';
  append_number(m.from.column, head);
  r.line(std::move(head));
  r.gutter();

  if (last == first) {
    const std::string text = detail::shown(detail::line_at(source, first), columns);
    r.source(first, "", text);
    const std::size_t from = display_column(columns, m.from.column);
    const std::size_t to = m.to.column > m.from.column ? display_column(columns, m.to.column) : 0;
    std::string marks(from, ' ');
    marks.append(to > from ? to - from : 1, '^');
    if (!m.label.empty()) marks += ' ' + m.label;
    r.under(marks);
  } else {
    // A span over several lines, drawn as rustc draws one: a rule in the
    // column left of the code joins the start to the end, and the middle of a
    // long span is elided.
    const std::string_view start_line = detail::line_at(source, first);
    const std::string start_text = detail::shown(start_line, columns);
    const std::size_t start = display_column(columns, m.from.column);
    const bool from_indent = detail::blank_before(start_line, m.from.column);
    if (from_indent) {
      r.source(first, "/ ", start_text);
    } else {
      r.source(first, "  ", start_text);
      r.under(" " + std::string(start + 1, '_') + "^");
    }

    std::vector<std::uint32_t> shown_lines;
    const std::uint32_t middle = std::min(first + 4, last);
    std::uint32_t until = first;
    for (std::uint32_t l = middle; l-- > first;) {
      if (detail::says_something(detail::line_at(source, l))) {
        until = l + 1;
        break;
      }
    }
    for (std::uint32_t l = first + 1; l < until; ++l) shown_lines.push_back(l);
    if (middle < last - 1 && detail::says_something(detail::line_at(source, last - 1))) {
      shown_lines.push_back(last - 1);
    }
    shown_lines.push_back(last);

    std::uint32_t previous = first;
    for (const std::uint32_t l : shown_lines) {
      if (l - previous > 2) {
        r.elided();
      } else if (l - previous == 2) {
        r.source(l - 1, "| ", detail::shown(detail::line_at(source, l - 1), columns));
      }
      r.source(l, "| ", detail::shown(detail::line_at(source, l), columns));
      previous = l;
    }
    // `columns` now describes the last line.
    const std::size_t end = m.to.column > 1 ? display_column(columns, m.to.column - 1) : 0;
    r.under("|" + std::string(end + 1, '_') + "^");
  }
  if (!d.notes.empty() || !d.helps.empty()) r.gutter();
  const auto aside = [&](std::string_view kind, const std::string& text) {
    std::string l(width + 1, ' ');
    l += "= ";
    l += kind;
    l += ": ";
    l += text;
    r.line(std::move(l));
  };
  for (const std::string& note : d.notes) aside("note", note);
  for (const std::string& help : d.helps) aside("help", help);
}

// A file's name as messages and headings show it: C0 controls and DEL as
// their control pictures (a NUL as `␀`, as rustc shows it), so that no name
// breaks a line or reaches the terminal as a control.
inline std::string shown_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      detail::append_utf8(b == 0x7f ? 0x2421 : 0x2400 + b, out);
    } else {
      out += c;
    }
  }
  return out;
}

// Where `text` stops being well-formed UTF-8, told the way rustc tells it.
struct Utf8Fault {
  std::size_t offset = 0;  // bytes of valid text before the fault
  std::size_t length = 0;  // bytes of the ill-formed sequence; 0 when the text ends inside one
};

// Length of the ill-formed sequence at `s[i]` by the maximal-subpart rule,
// or 0 when `s` ends while the sequence is still a valid prefix.
inline std::size_t ill_formed_length(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xbf;  // bounds of the second byte
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    need = 1;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    need = 2;
    if (b0 == 0xe0) lo = 0xa0;
    if (b0 == 0xed) hi = 0x9f;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    need = 3;
    if (b0 == 0xf0) lo = 0x90;
    if (b0 == 0xf4) hi = 0x8f;
  } else {
    return 1;
  }
  std::size_t k = 1;
  for (; k <= need; ++k) {
    if (i + k == s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xbf)) break;
  }
  return k;
}

inline std::optional<Utf8Fault> utf8_fault(std::string_view text) {
  const std::size_t offset = utf8::valid_prefix(text);
  if (offset == text.size()) return std::nullopt;
  return Utf8Fault{offset, ill_formed_length(text, offset)};
}

// `text` with each ill-formed sequence replaced by U+FFFD.
inline std::string lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t ok = utf8::valid_prefix(text.substr(i));
    out.append(text.substr(i, ok));
    i += ok;
    if (i == text.size()) break;
    const std::size_t bad = ill_formed_length(text, i);
    detail::append_utf8(0xfffd, out);
    i += bad == 0 ? text.size() - i : bad;
  }
  return out;
}

}  // namespace quarn_repr::cli
