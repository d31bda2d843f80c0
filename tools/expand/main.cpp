// quarn-repr-expand: runs the derives on one item written as Rust source and
// prints what they return, so the output can be read and checked without a
// compiler.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "diagnostic.hpp"
#include "entry/derive.hpp"
#include "lexer/lexer.hpp"
#include "lexer/listing.hpp"
#include "printer.hpp"

#ifndef QUARN_REPR_VERSION
#define QUARN_REPR_VERSION "0.1.0"
#endif

namespace {

using namespace quarn_repr;

constexpr int exit_ok = 0;
constexpr int exit_rejected = 1;
constexpr int exit_failure = 2;

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view usage =
    "usage: quarn-repr-expand [--derive serialize|deserialize|both] [--tokens] FILE\n";

constexpr std::string_view help =
    "quarn-repr-expand: show what Serialize_repr and Deserialize_repr generate\n"
    "\n"
    "usage: quarn-repr-expand [--derive serialize|deserialize|both] [--tokens] FILE\n"
    "       quarn-repr-expand --lex FILE\n"
    "\n"
    "FILE holds one item, e.g. an enum with its #[repr(...)] attribute, exactly as\n"
    "the compiler hands it to a derive; `-` reads standard input. The item is\n"
    "split into token trees and passed to the selected derives; what they return\n"
    "is written to standard output as readable Rust source (blocks indented four\n"
    "spaces, one statement or match arm per line, long call arguments one per\n"
    "line), or with --tokens as the exact token trees. The source keeps the\n"
    "derives' tokens as they are, so rustfmt may still change it: it adds a comma\n"
    "after a where clause's last bound, for one; pipe the output through rustfmt\n"
    "for its layout.\n"
    "\n"
    "options:\n"
    "  --derive WHICH  serialize, deserialize or both (default: both; the\n"
    "                  Serialize_repr output comes first)\n"
    "  --tokens        print one token tree per line instead of Rust source:\n"
    "                    ident TEXT SPAN            (raw identifiers as r#name)\n"
    "                    punct CHAR joint|alone SPAN\n"
    "                    literal TEXT SPAN\n"
    "                    group DELIM SPAN ... end DELIM\n"
    "                  indented two spaces per group depth; DELIM is ( { [ or\n"
    "                  none, and ) } ] or none at the end; SPAN is call_site or\n"
    "                  LINE:COL-LINE:COL (1-based, columns in characters, the end\n"
    "                  just after the last character)\n"
    "  --lex           run no derive: list FILE's own token trees as --tokens\n"
    "                  lists them, as the compiler hands them to a derive\n"
    "  -h, --help      print this help\n"
    "  -V, --version   print the version\n"
    "\n"
    "Tokens that the derives make up carry the call-site span; identifiers copied\n"
    "from the item keep their place in FILE.\n"
    "\n"
    "exit status:\n"
    "  0  every selected derive returned an implementation\n"
    "  1  a derive rejected the item: its compile_error! tokens are printed and\n"
    "     the error is shown on standard error with its location\n"
    "  2  usage error, unreadable FILE, FILE not UTF-8, or text that is not\n"
    "     balanced token trees\n"
    "\n"
    "examples:\n"
    "  quarn-repr-expand level.rs\n"
    "  quarn-repr-expand --derive deserialize level.rs | rustfmt --edition 2021\n"
    "  echo '#[repr(u8)] enum E { A, B = 4 }' | quarn-repr-expand --tokens -\n";

struct Options {
  bool serialize = true;
  bool deserialize = true;
  bool tokens = false;
  bool lex_only = false;
  std::string_view file;
};

int usage_error(std::string_view message, std::string_view hint = {}) {
  std::string err = "error: ";
  err += message;
  err += '\n';
  err += usage;
  if (!hint.empty()) {
    err += "hint: ";
    err += hint;
    err += '\n';
  }
  err += "try `quarn-repr-expand --help` for more information\n";
  std::fwrite(err.data(), 1, err.size(), stderr);
  return exit_failure;
}

void write_all(std::FILE* to, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), to);
}

// For a --derive value that names a derive in the wrong case or by its
// macro's name (`Serialize`, `Deserialize_repr`): the value meant.
std::string derive_hint(std::string_view which) {
  std::string lower;
  for (const char c : which) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  const bool macro_name = lower.size() > 5 && lower.compare(lower.size() - 5, 5, "_repr") == 0;
  if (macro_name) lower.resize(lower.size() - 5);
  if (lower != "serialize" && lower != "deserialize" && lower != "both") return {};
  return std::string(macro_name ? "the values name the derives in lower case, without `_repr`"
                                : "the values are lower case") +
         ": `--derive " + lower + "`";
}

// Parses the command line; returns -1 to go on, else the exit status.
int parse_args(int argc, char** argv, Options& opts) {
  bool have_file = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
      if (have_file) return usage_error("more than one input file");
      opts.file = arg;
      have_file = true;
      continue;
    }
    if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      write_all(stdout, help);
      return exit_ok;
    } else if (arg == "-V" || arg == "--version") {
      write_all(stdout, "quarn-repr-expand " QUARN_REPR_VERSION "\n");
      return exit_ok;
    } else if (arg == "--tokens") {
      opts.tokens = true;
    } else if (arg == "--lex") {
      opts.lex_only = true;
    } else if (arg == "--derive" || arg.substr(0, 9) == "--derive=") {
      std::string_view which;
      if (arg == "--derive") {
        if (i + 1 == argc) return usage_error("--derive needs a value");
        which = argv[++i];
      } else {
        which = arg.substr(9);
      }
      if (which == "serialize") {
        opts.serialize = true, opts.deserialize = false;
      } else if (which == "deserialize") {
        opts.serialize = false, opts.deserialize = true;
      } else if (which == "both") {
        opts.serialize = opts.deserialize = true;
      } else {
        return usage_error(
            "--derive takes serialize, deserialize or both, not `" + std::string(which) + "`",
            derive_hint(which));
      }
    } else {
      return usage_error("unknown option `" + std::string(arg) + "`");
    }
  }
  if (!have_file) return usage_error("no input file");
  return -1;
}

// Reads the whole file (or standard input for `-`) in one go.
bool read_input(std::string_view name, std::string& text, std::string& why) {
  const bool is_stdin = name == "-";
  // Windows opens a directory and then fails with EACCES: say what POSIX says.
  std::error_code dir_ec;
  if (!is_stdin && std::filesystem::is_directory(std::filesystem::path(name), dir_ec)) {
    why = std::strerror(EISDIR);
    return false;
  }
  std::FILE* f = is_stdin ? stdin : std::fopen(std::string(name).c_str(), "rb");
  if (f == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  if (!is_stdin) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(name), ec);
    if (!ec) text.reserve(static_cast<std::size_t>(size));
  }
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    text.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(f) != 0;
  if (failed) why = std::strerror(errno);
  if (!is_stdin) std::fclose(f);
  return !failed;
}

// The location of a span of the lexed file.
std::optional<cli::Mark> mark_of(SpanId start, SpanId end, const SourceMap& spans) {
  if (start == call_site || start >= spans.size()) return std::nullopt;
  cli::Mark m{spans.at(start).start, spans.at(start).end, {}};
  if (end != call_site && end < spans.size()) {
    const Location e = spans.at(end).end;
    if (e.line > m.to.line || (e.line == m.to.line && e.column > m.to.column)) m.to = e;
  }
  return m;
}

bool is_punct(const Token& t, char c) { return t.kind == Kind::punct && t.ch == c; }

// Where rustc puts a derive's call-site errors: the derive's path in the
// item's `#[derive(...)]`, when the file has one that names it. Else the
// item's first line, from its first token to the last one on that line.
std::optional<cli::Mark> call_site_mark(Derive derive, const TokenStream& item,
                                        const SourceMap& spans, std::string& path) {
  const std::string_view name = derive == Derive::serialize ? "Serialize_repr" : "Deserialize_repr";
  const auto toks = item.tokens();
  const auto n = static_cast<std::uint32_t>(toks.size());
  // Outer attributes: `#` then a bracket group.
  for (std::uint32_t i = 0; i + 1 < n && is_punct(toks[i], '#') &&
                            toks[i + 1].kind == Kind::group && toks[i + 1].delim == Delim::bracket;
       i = toks[i + 1].link + 1) {
    const std::uint32_t close = toks[i + 1].link;
    const std::uint32_t args = i + 3;
    if (args >= close || toks[i + 2].kind != Kind::ident || item.text(toks[i + 2]) != "derive" ||
        toks[args].kind != Kind::group || toks[args].delim != Delim::paren) {
      continue;
    }
    // Comma-separated paths; the one whose last segment is the derive's name.
    std::uint32_t first = args + 1;
    for (std::uint32_t k = args + 1; k <= toks[args].link; ++k) {
      if (k < toks[args].link && !is_punct(toks[k], ',')) continue;
      if (k > first && toks[k - 1].kind == Kind::ident && !toks[k - 1].raw &&
          item.text(toks[k - 1]) == name) {
        path.clear();
        for (std::uint32_t j = first; j < k; ++j) {
          path += toks[j].kind == Kind::ident ? std::string(item.text(toks[j]))
                                              : std::string(1, toks[j].ch);
        }
        return mark_of(toks[first].span, toks[k - 1].span, spans);
      }
      first = k + 1;
    }
  }
  path = name;
  std::optional<cli::Mark> line;
  for (const Token& t : toks) {
    const auto m = mark_of(t.span, call_site, spans);
    if (!m) continue;
    if (!line) {
      line = m;
    } else if (m->from.line != line->from.line) {
      break;
    }
    if (m->to.line == line->from.line) line->to = m->to;
  }
  return line;
}

// An error the way rustc shows it: message, location and the spanned source
// lines, underlined.
void render_error(std::string& err, std::string_view file, std::string_view message,
                  std::optional<cli::Mark> mark, std::string_view source,
                  std::vector<std::string> notes = {}) {
  cli::Diagnostic d{std::string(message), std::move(mark), std::move(notes)};
  if (!d.mark && d.notes.empty()) {
    // Nothing of the file to show (an empty item).
    err += "error: ";
    err += message;
    err += "\n  --> ";
    err += file;
    err += " (call site)\n";
    return;
  }
  if (!err.empty()) err += '\n';
  cli::render(d, file, source, err);
}

// rustc's refusal of a file that is not UTF-8: it reads nothing of it. The
// fault is shown in the file's text with each ill-formed sequence replaced,
// unless it is at the very start.
void refuse_non_utf8(std::string& err, std::string_view name, std::string_view label,
                     std::string_view source, const cli::Utf8Fault& fault) {
  if (name == "-") {
    err += "error: couldn't read from stdin, as it did not contain valid UTF-8\n";
    return;
  }
  std::string at = "invalid utf-8 at byte `";
  append_number(static_cast<std::uint32_t>(fault.offset), at);
  at += '`';
  std::string what = at;
  if (fault.length == 1) {
    what = "byte `";
    append_number(static_cast<unsigned char>(source[fault.offset]), what);
    what += "` is not valid utf-8";
  } else if (fault.length > 1) {
    what = "bytes `[";
    for (std::size_t k = 0; k < fault.length; ++k) {
      if (k > 0) what += ", ";
      append_number(static_cast<unsigned char>(source[fault.offset + k]), what);
    }
    what += "]` are not valid utf-8";
  }
  const std::string message =
      "couldn't read `" + std::string(label) + "`: stream did not contain valid UTF-8";
  const std::size_t bom = starts_with(source, byte_order_mark) ? byte_order_mark.size() : 0;
  if (fault.offset == bom) {
    cli::render(cli::Diagnostic{message, std::nullopt, {at}}, label, source, err);
    return;
  }
  const std::string_view before = source.substr(bom, fault.offset - bom);
  const std::size_t nl = before.rfind('\n');
  const std::string_view on_line = nl == std::string_view::npos ? before : before.substr(nl + 1);
  Location where;
  where.line = static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n') + 1);
  where.column = 1;
  for (const char c : on_line) where.column += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  const std::string shown = cli::lossy(source.substr(bom));
  cli::render(cli::Diagnostic{message, cli::Mark{where, where, what}, {}}, label, shown, err);
}

}  // namespace

int main(int argc, char** argv) {
  Options opts;
  if (const int status = parse_args(argc, argv, opts); status >= 0) return status;
  const std::string label = opts.file == "-" ? "<stdin>" : std::string(opts.file);

  std::string source;
  std::string why;
  if (!read_input(opts.file, source, why)) {
    std::string err = "error: cannot read " + label + ": " + why + "\n";
    write_all(stderr, err);
    return exit_failure;
  }
  std::string err;
  if (const auto fault = cli::utf8_fault(source)) {
    refuse_non_utf8(err, opts.file, label, source, *fault);
    write_all(stderr, err);
    return exit_failure;
  }
  // rustc drops a byte order mark before it reads the text.
  if (starts_with(source, byte_order_mark)) source.erase(0, byte_order_mark.size());

  SourceMap spans;
  auto lexed = lex(source, spans);
  if (!lexed) {
    const Error& e = lexed.error();
    render_error(err, label, e.message, mark_of(e.start, e.end, spans), source);
    write_all(stderr, err);
    return exit_failure;
  }
  const TokenStream& input = *lexed;
  if (opts.lex_only) {
    std::string listing;
    append_tokens(input, &spans, listing);
    write_all(stdout, listing);
    return std::fflush(stdout) == 0 ? exit_ok : exit_failure;
  }

  std::vector<Derive> derives;
  if (opts.serialize) derives.push_back(Derive::serialize);
  if (opts.deserialize) derives.push_back(Derive::deserialize);

  std::string out;
  int status = exit_ok;
  // Both derives parse the same item; one report of the same error at the
  // same place is enough.
  std::vector<std::pair<std::string, std::optional<cli::Mark>>> reported;
  for (std::size_t k = 0; k < derives.size(); ++k) {
    const TokenStream result = quarn_repr::expand(derives[k], input);
    out.reserve(out.size() + result.size() * (opts.tokens ? 32 : 12));
    if (opts.tokens) {
      append_tokens(result, &spans, out);
    } else {
      if (k > 0) out += '\n';
      cli::print_source(result, out);
    }
    if (auto error = cli::as_compile_error(result)) {
      status = exit_rejected;
      std::optional<cli::Mark> mark = mark_of(error->start, error->end, spans);
      std::vector<std::string> notes;
      if (!mark && error->start == call_site) {
        std::string path;
        mark = call_site_mark(derives[k], input, spans, path);
        notes.push_back("this error originates in the derive macro `" + path + "`");
      }
      const auto same = [&](const auto& r) {
        return r.first == error->message && r.second.has_value() == mark.has_value() &&
               (!mark ||
                (r.second->from.line == mark->from.line &&
                 r.second->from.column == mark->from.column && r.second->to.line == mark->to.line &&
                 r.second->to.column == mark->to.column));
      };
      if (std::none_of(reported.begin(), reported.end(), same)) {
        render_error(err, label, error->message, mark, source, std::move(notes));
        reported.emplace_back(error->message, mark);
      }
    }
  }

  const bool written =
      std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
  write_all(stderr, err);
  if (!written) {
    write_all(stderr, "error: cannot write the output\n");
    return exit_failure;
  }
  return status;
}
