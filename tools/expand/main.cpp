// quarn-repr-expand: runs the derives on one item written as Rust source and
// prints what they return, so the output can be read and checked without a
// compiler.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "entry/derive.hpp"
#include "printer.hpp"
#include "lexer/listing.hpp"
#include "lexer/lexer.hpp"

#ifndef QUARN_REPR_VERSION
#define QUARN_REPR_VERSION "0.1.0"
#endif

namespace {

using namespace quarn_repr;

constexpr int exit_ok = 0;
constexpr int exit_rejected = 1;
constexpr int exit_failure = 2;

constexpr std::string_view usage =
    "usage: quarn-repr-expand [--derive serialize|deserialize|both] [--tokens] FILE\n";

constexpr std::string_view help =
    "quarn-repr-expand: show what Serialize_repr and Deserialize_repr generate\n"
    "\n"
    "usage: quarn-repr-expand [--derive serialize|deserialize|both] [--tokens] FILE\n"
    "\n"
    "FILE holds one item, e.g. an enum with its #[repr(...)] attribute, exactly as\n"
    "the compiler hands it to a derive; `-` reads standard input. The item is\n"
    "split into token trees and passed to the selected derives; what they return\n"
    "is written to standard output, as Rust source laid out the way rustfmt lays\n"
    "it out, or with --tokens as the exact token trees.\n"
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
    "  2  usage error, unreadable FILE, or text that is not balanced token trees\n"
    "\n"
    "examples:\n"
    "  quarn-repr-expand level.rs\n"
    "  quarn-repr-expand --derive deserialize level.rs | rustfmt --edition 2021\n"
    "  echo '#[repr(u8)] enum E { A, B = 4 }' | quarn-repr-expand --tokens -\n";

struct Options {
  bool serialize = true;
  bool deserialize = true;
  bool tokens = false;
  std::string_view file;
};

int usage_error(std::string_view message) {
  std::string err = "error: ";
  err += message;
  err += '\n';
  err += usage;
  err += "try `quarn-repr-expand --help` for more information\n";
  std::fwrite(err.data(), 1, err.size(), stderr);
  return exit_failure;
}

void write_all(std::FILE* to, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), to);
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
    } else if (arg == "--derive" || arg.starts_with("--derive=")) {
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
        return usage_error("--derive takes serialize, deserialize or both, not `" +
                           std::string(which) + "`");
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

// Line `line` (1-based) of `source`, without its line break.
std::string_view source_line(std::string_view source, std::uint32_t line) {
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

// An error the way rustc shows it: message, location, and the first line of
// the span underlined with carets.
void render_error(std::string& err, std::string_view file, std::string_view message, SpanId start,
                  SpanId end, const SourceMap& spans, std::string_view source) {
  err += "error: ";
  err += message;
  err += '\n';
  if (start == call_site || start >= spans.size()) {
    err += "  --> ";
    err += file;
    err += " (call site)\n";
    return;
  }
  const Location from = spans.at(start).start;
  Location to = spans.at(start).end;
  if (end != call_site && end < spans.size()) {
    const Location e = spans.at(end).end;
    if (e.line > to.line || (e.line == to.line && e.column > to.column)) to = e;
  }
  std::string number;
  append_number(from.line, number);
  const std::size_t gutter = std::max<std::size_t>(number.size(), 2);

  err.append(gutter, ' ');
  err += "--> ";
  err += file;
  err += ':';
  err += number;
  err += ':';
  append_number(from.column, err);
  err += '\n';
  err.append(gutter + 1, ' ');
  err += "|\n";

  const std::string_view text = source_line(source, from.line);
  err += number;
  err.append(gutter - number.size() + 1, ' ');
  err += "| ";
  err += text;
  err += '\n';

  // Pad with the line's own tabs so that the carets line up.
  err.append(gutter + 1, ' ');
  err += "| ";
  std::uint32_t column = 1;
  std::size_t line_chars = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xc0) == 0x80) continue;
    ++line_chars;
    if (column < from.column) {
      err += text[k] == '\t' ? '\t' : ' ';
      ++column;
    }
  }
  const std::size_t last = to.line == from.line ? to.column : line_chars + 1;
  const std::size_t carets = last > from.column ? last - from.column : 1;
  err.append(carets, '^');
  err += '\n';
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

  SourceMap spans;
  auto lexed = lex(source, spans);
  std::string err;
  if (!lexed) {
    const Error& e = lexed.error();
    render_error(err, label, e.message, e.start, e.end, spans, source);
    write_all(stderr, err);
    return exit_failure;
  }
  const TokenStream& input = *lexed;

  std::vector<Derive> derives;
  if (opts.serialize) derives.push_back(Derive::serialize);
  if (opts.deserialize) derives.push_back(Derive::deserialize);

  std::string out;
  int status = exit_ok;
  std::optional<cli::CompileError> reported;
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
      // Both derives parse the same item; one report of the same error is enough.
      if (!reported || reported->message != error->message || reported->start != error->start ||
          reported->end != error->end) {
        render_error(err, label, error->message, error->start, error->end, spans, source);
        reported = std::move(error);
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
