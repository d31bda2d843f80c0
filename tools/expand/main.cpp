// quarn-repr-expand: runs the derives on Rust source, one item or every item
// of a file and its modules that derives them, and prints what they return,
// so the output can be read and checked without a compiler.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory.hpp"
#include "diagnostic.hpp"
#include "entry/derive.hpp"
#include "generate/copy.hpp"
#include "items.hpp"
#include "lexer/lexer.hpp"
#include "lexer/listing.hpp"
#include "modules.hpp"
#include "printer.hpp"

#ifndef QUARN_REPR_VERSION
// Stands in only where the build defines no version. It must be a string literal, since parse_args
// joins it to its neighbours by literal concatenation.
#define QUARN_REPR_VERSION "0.1.0"
#endif

namespace {

using namespace quarn_repr;

// The order of the values matters: Output::raise keeps the highest, so a failure outranks a
// rejection and a rejection outranks success.
constexpr int exit_ok = 0;
constexpr int exit_rejected = 1;
constexpr int exit_failure = 2;

constexpr std::string_view usage =
    "usage: quarn-repr-expand [--derive WHICH] [--item NAME] [--tokens] FILE|-\n"
    "       quarn-repr-expand --lex FILE|-\n";

// help_text puts the word list in place of `@WORDS@`, so the marker must stay in this text: with
// no match, std::string::replace would throw std::out_of_range, which main does not catch.
constexpr std::string_view help =
    "quarn-repr-expand: show what Serialize_repr, Deserialize_repr, Into_repr and\n"
    "TryFrom_repr generate\n"
    "\n"
    "usage: quarn-repr-expand [--derive WHICH] [--item NAME] [--tokens] FILE|-\n"
    "       quarn-repr-expand --lex FILE|-\n"
    "\n"
    "FILE is Rust source; `-` reads standard input. Every struct, enum or union\n"
    "whose #[derive(...)] names one of the four derives, by any path\n"
    "(`Serialize_repr`, `quarn_repr::Serialize_repr`), is passed to exactly the\n"
    "derives it names, in source order, items of inline `mod m { ... }` blocks\n"
    "included; each item's output is headed by a comment with its module path,\n"
    "file and line. Items that derive nothing of these are passed over, and a\n"
    "file where nothing does says so on standard error. `mod m;` is followed to\n"
    "its file as the compiler finds it (m.rs, m/mod.rs, #[path = \"...\"]), so\n"
    "`quarn-repr-expand src/lib.rs` shows every derive of a crate. A FILE named\n"
    "lib.rs, main.rs or mod.rs (or standard input) is read as a crate root,\n"
    "whose modules are beside it; any other FILE as a module file, whose\n"
    "modules are looked for in the directory named after it, then beside it.\n"
    "\n"
    "A FILE that holds one item, such as an enum with its #[repr(...)]\n"
    "attribute as the compiler hands it to a derive, is expanded without a\n"
    "heading; when it names none of the derives, Serialize_repr and\n"
    "Deserialize_repr run on it.\n"
    "\n"
    "Only what is written in the files is seen: derives on enums that a\n"
    "macro_rules! macro or another macro writes, items inside function bodies,\n"
    "and derives imported under another name (`use quarn_repr::Serialize_repr as\n"
    "S;`) are not. #[cfg(...)] and #[cfg_attr(...)] conditions are not\n"
    "evaluated: every item counts, a `mod m;` under #[cfg(...)] whose file is\n"
    "missing is passed over, and every file that a\n"
    "#[cfg_attr(..., path = \"...\")] names and that exists is read as the\n"
    "module (as is its own file, m.rs or #[path], where it exists), so that\n"
    "each platform's file is shown. Nor are they evaluated on variants: every\n"
    "variant is expanded, the compiler's dropped ones too, and an attribute\n"
    "that a #[cfg_attr(...)] adds, such as quarn(other), is not seen by the\n"
    "derives; a note on standard error says so for each item it concerns.\n"
    "FILE may be a pipe; module files must be regular files.\n"
    "\n"
    "Tokens where an item should start that cannot start one, such as the `;`\n"
    "of `enum E { A };`, are reported as the compiler reports them (status 2),\n"
    "and the items around them are still expanded.\n"
    "\n"
    "A word in a #[quarn(...)] attribute, on an item that is expanded or on its\n"
    "variants, that no derive knows is warned about on standard error, with its\n"
    "location (a known word with `-` for `_` is suggested), and so is what the\n"
    "derives pass over: a known word in the wrong place (`other`, `rename` or\n"
    "`alternatives` on the enum, `human_readable` or `rename_all` on a\n"
    "variant), `other` with a value, `#[quarn]` and `#[quarn = ...]`. The\n"
    "status does not change. The words the derives know:\n"
    "@WORDS@\n"
    "\n"
    "The output is readable Rust source (blocks indented four spaces, one\n"
    "statement or match arm per line, long call arguments one per line), or with\n"
    "--tokens the exact token trees. The source keeps the derives' tokens as\n"
    "they are, so rustfmt may still change it: it adds a comma after a where\n"
    "clause's last bound, for one; pipe the output through rustfmt for its\n"
    "layout. Groups nested more than 32 deep are indented as deep as the 32nd,\n"
    "in the source and the token listing, so that the output grows no faster\n"
    "than the input.\n"
    "\n"
    "options:\n"
    "  --derive WHICH  serialize, deserialize, into, try_from, both (serialize and\n"
    "                  deserialize) or all, or several joined by commas\n"
    "                  (`serialize,into`): only items that derive one of these are\n"
    "                  shown, with only these derives; for a FILE of one item, or\n"
    "                  with --item, exactly these derives run on the item\n"
    "  --item NAME     only the struct, enum or union NAME (its name, or its path\n"
    "                  from FILE's module, `levels::Level`), shown without a\n"
    "                  heading; when it derives none of the four, Serialize_repr\n"
    "                  and Deserialize_repr run on it; an item that a macro\n"
    "                  writes is not found\n"
    "  --tokens        print one token tree per line instead of Rust source:\n"
    "                    ident TEXT SPAN            (raw identifiers as r#name)\n"
    "                    punct CHAR joint|alone SPAN\n"
    "                    literal TEXT SPAN\n"
    "                    group DELIM SPAN ... end DELIM\n"
    "                  indented two spaces per group depth (up to 32); DELIM is\n"
    "                  ( { [ or none, and ) } ] or none at the end; SPAN is\n"
    "                  call_site or LINE:COL-LINE:COL (1-based, columns in\n"
    "                  characters, the end just after the last character);\n"
    "                  headings stay `//` lines\n"
    "  --lex           run no derive: list FILE's own token trees as --tokens\n"
    "                  lists them, as the compiler hands them to a derive (not\n"
    "                  with --derive or --item)\n"
    "  -h, --help      print this help\n"
    "  -V, --version   print the version\n"
    "\n"
    "Tokens that the derives make up carry the call-site span; identifiers copied\n"
    "from the item keep their place in FILE.\n"
    "\n"
    "exit status:\n"
    "  0  every derive run returned an implementation, or nothing derives one\n"
    "  1  a derive rejected an item: its compile_error! tokens are printed in\n"
    "     place of the implementation and the error is shown on standard error\n"
    "     with its location; the other items' implementations are printed too\n"
    "  2  usage error, --item names no item or more than one, unreadable FILE\n"
    "     or module file (or one not found, found twice, not a regular file, a\n"
    "     malformed #[path], or a module cycle), a file not UTF-8, text that is\n"
    "     not balanced token trees, or tokens that cannot start an item; what\n"
    "     could be read is still expanded. Also when memory ran out or the\n"
    "     output could not be written: an output that is not whole is never\n"
    "     reported as success, and the item whose expansion ran out of memory\n"
    "     is left out of it\n"
    "  When several apply, the highest is the status.\n"
    "\n"
    "examples:\n"
    "  quarn-repr-expand src/lib.rs\n"
    "  quarn-repr-expand --item levels::Level --derive deserialize src/lib.rs |\n"
    "      rustfmt --edition 2021\n"
    "  echo '#[repr(u8)] enum E { A, B = 4 }' | quarn-repr-expand --tokens -\n";

// The help text is a plain literal that cannot take the constant, so a new limit has to be written
// into its mentions of 32 by hand; this stops the build until someone looks.
static_assert(cli::indent_limit == 32, "--help names the indentation limit");

// Turns a derive into a one-bit mask by its enumerator value, so value 0 gives 1 and value 2 gives
// 4. Sets of derives are then joined with `|` and tested with `&`.
constexpr unsigned bit(Derive d) { return 1u << static_cast<unsigned>(d); }

// The set that runs on a single item when neither the command line nor the item chooses one.
constexpr unsigned both = bit(Derive::serialize) | bit(Derive::deserialize);

// The views point into argv, which lasts as long as the program, so nothing is copied.
struct Options {
  unsigned derives = 0;  // bits of the derives chosen; 0 when --derive is not given
  bool tokens = false;
  bool lex_only = false;
  // Absent means --item was not given. It never holds an empty name, because parse_args refuses
  // one.
  std::optional<std::string_view> item;
  std::string_view file;
};

// Returns the exit status so that parse_args can report and leave in one statement. An empty hint
// drops the hint line, which lets derive_hint's result be passed on unchecked.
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

// The result of fwrite is ignored on purpose: this writes to standard error, and there is nowhere
// left to report that it failed.
void write_all(std::FILE* to, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), to);
}

// Writes `text` to standard output and flushes it; else says why on
// standard error and returns false.
bool write_out(std::string_view text) {
  // Cleared first because a failed fwrite need not set errno; without this, a value left by some
  // earlier call could be printed as the reason.
  errno = 0;
  // fwrite may only fill the buffer, so an error such as a full disk can first show in fflush.
  // Both must succeed before the output counts as written. Empty text passes, since 0 bytes
  // written equals its size.
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!written) {
    std::string err = "error: cannot write the output";
    if (errno != 0) {
      err += ": ";
      err += std::strerror(errno);
    }
    err += '\n';
    write_all(stderr, err);
  }
  return written;
}

// --help, with the `quarn` words from the one list of them, wrapped at 76
// columns from the start of their line.
std::string help_text() {
  std::string wrapped;
  std::size_t column = 0;
  const std::size_t n = std::size(cli::quarn_words);
  for (std::size_t k = 0; k < n; ++k) {
    std::string piece = "`" + std::string(cli::quarn_words[k].name) + "`";
    // The separator belongs to the piece, so it never starts a line. With 7 words, indices 0 to 4
    // get a comma, 5 gets ` and` and 6 gets the full stop.
    piece += k + 2 < n ? "," : k + 1 < n ? " and" : ".";
    // The 1 is the space that would precede the piece. At column 70 a piece of 5 ends at 76 and
    // stays; a piece of 6 would end at 77 and starts a new line. The test on column keeps a long
    // first piece from making an empty line.
    if (column > 0 && column + 1 + piece.size() > 76) {
      wrapped += '\n';
      column = 0;
    } else if (column > 0) {
      wrapped += ' ';
      ++column;
    }
    wrapped += piece;
    column += piece.size();
  }
  std::string text(help);
  const std::string_view hole = "@WORDS@";
  text.replace(text.find(hole), hole.size(), wrapped);
  return text;
}

// The derives one --derive value names; 0 for none.
unsigned derive_value(std::string_view value) {
  if (value == "both") return both;
  if (value == "all") {
    unsigned all = 0;
    for (const cli::DeriveName& d : cli::derive_names) all |= bit(d.derive);
    return all;
  }
  // Matching is exact and case-sensitive. An empty value matches no option and yields 0, so a
  // trailing comma as in `serialize,` is refused by parse_args.
  for (const cli::DeriveName& d : cli::derive_names) {
    if (value == d.option) return bit(d.derive);
  }
  return 0;
}

// For a --derive value that names a derive in the wrong case or by its
// macro's name (`Serialize`, `Deserialize_repr`, `TryFrom_repr`): the value
// meant.
std::string derive_hint(std::string_view which) {
  // Folds the value the same way as the valid ones, then compares. `TryFrom_repr` becomes
  // `tryfrom_repr`, then `tryfromrepr`, loses `repr`, and meets `try_from` folded to `tryfrom`.
  std::string lower;
  for (const char c : which) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  std::string folded;  // without underscores, `tryfrom`
  for (const char c : lower) {
    if (c != '_') folded += c;
  }
  // The size must exceed 4 so that `repr` alone is not cut down to an empty string.
  const bool macro_name = folded.size() > 4 && folded.compare(folded.size() - 4, 4, "repr") == 0;
  if (macro_name) folded.resize(folded.size() - 4);
  std::string meant;
  for (const std::string_view v : {"serialize", "deserialize", "into", "try_from", "both", "all"}) {
    std::string f;
    for (const char c : v) {
      if (c != '_') f += c;
    }
    if (f == folded) meant = v;
  }
  // Nothing similar was found, and the empty result makes usage_error leave out its hint line.
  if (meant.empty()) return {};
  return std::string(macro_name ? "the values name the derives in lower case, without `_repr`"
                                : "the values are lower case") +
         ": `--derive " + meant + "`";
}

// Parses the command line; returns -1 to go on, else the exit status.
int parse_args(int argc, char** argv, Options& opts) {
  bool have_file = false;
  bool options_done = false;
  // Fetches an option's value from either spelling, `--item NAME` or `--item=NAME`. The first form
  // advances the caller's loop index through the reference, so that the value is not read again as
  // an argument. False means that the command line ended before a value; an empty value after `=`
  // is returned as such and judged by the caller.
  const auto value_of = [&](int& i, std::string_view arg, std::string_view option,
                            std::string_view& value) {
    if (arg == option) {
      if (i + 1 == argc) return false;
      value = argv[++i];
    } else {
      value = arg.substr(option.size() + 1);
    }
    return true;
  };
  // Accepts the option alone or followed by `=`, so `--items` does not pass for `--item`. The size
  // test comes first because it is what makes the read at option.size() valid.
  const auto is_option = [](std::string_view arg, std::string_view option) {
    return arg == option || (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                             arg[option.size()] == '=');
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone `-` is a file argument, not an option, and so is whatever follows `--`. The test for
    // empty must precede the read of arg[0].
    if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
      if (have_file) return usage_error("more than one input file");
      opts.file = arg;
      have_file = true;
      continue;
    }
    if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      // Returns at once, so arguments after --help are not checked, while a mistake before it has
      // already ended the parse.
      return write_out(help_text()) ? exit_ok : exit_failure;
    } else if (arg == "-V" || arg == "--version") {
      return write_out("quarn-repr-expand " QUARN_REPR_VERSION "\n") ? exit_ok : exit_failure;
    } else if (arg == "--tokens") {
      opts.tokens = true;
    } else if (arg == "--lex") {
      opts.lex_only = true;
    } else if (is_option(arg, "--item")) {
      std::string_view name;
      if (!value_of(i, arg, "--item", name)) return usage_error("--item needs a value");
      if (name.empty()) return usage_error("--item needs a name");
      opts.item = name;
    } else if (is_option(arg, "--derive")) {
      std::string_view which;
      if (!value_of(i, arg, "--derive", which)) return usage_error("--derive needs a value");
      unsigned chosen = 0;
      // Splits at commas. In `serialize,into` the first comma is at 9, so the next piece starts at
      // 10; no further comma is found, std::min turns npos into the size 14, and the loop ends
      // after that piece.
      for (std::size_t from = 0;;) {
        const std::size_t comma = std::min(which.find(',', from), which.size());
        const std::string_view value = which.substr(from, comma - from);
        const unsigned bits = derive_value(value);
        if (bits == 0) {
          return usage_error(
              "--derive takes serialize, deserialize, into, try_from, both or all, "
              "not `" +
                  std::string(value) + "`",
              derive_hint(value));
        }
        chosen |= bits;
        if (comma == which.size()) break;
        from = comma + 1;
      }
      // Assigned, not merged: a second --derive replaces the first, while the values inside one
      // --derive add up.
      opts.derives = chosen;
    } else {
      return usage_error("unknown option `" + std::string(arg) + "`");
    }
  }
  // Tested after the loop so that the order of the options does not matter. A nonzero mask is
  // proof that --derive was given, since a value without bits was refused above.
  if (opts.lex_only && (opts.derives != 0 || opts.item)) {
    return usage_error(std::string("--lex runs no derive: it takes no ") +
                       (opts.derives != 0 ? "--derive" : "--item"));
  }
  // The flag decides, not opts.file, because an empty argument also counts as a file.
  if (!have_file) return usage_error("no input file");
  return -1;
}

// Where rustc puts a derive's call-site errors: the derive's path in the
// item's `#[derive(...)]`, when the item names it. Else the item's first
// line, from its first token to the last one on that line.
std::optional<cli::Mark> call_site_mark(const cli::NamedDerive* named, const TokenStream& item,
                                        const cli::SourceFile& file) {
  // These indices count in the file's whole token stream, not in `item`, which may be a slice that
  // starts again at 0.
  if (named) {
    return cli::mark_of(file.tokens[named->first].span, file.tokens[named->last].span, file.spans);
  }
  // The first token with a place in the file fixes the line, and later tokens on it stretch the
  // mark to the right. The slice keeps its spans, so the file's span table still resolves them.
  std::optional<cli::Mark> line;
  for (const Token& t : item.tokens()) {
    const auto m = cli::mark_of(t.span, call_site, file.spans);
    if (!m) continue;
    if (!line) {
      line = m;
    } else if (m->from.line != line->from.line) {
      break;
    }
    // A token that starts on this line but ends on another, such as a brace group over several
    // lines, must not stretch the mark, which stays within one line.
    if (m->to.line == line->from.line) line->to = m->to;
  }
  return line;
}

// The path as written, `quarn_repr::Serialize_repr`.
std::string path_text(const cli::NamedDerive& named, const TokenStream& ts) {
  std::string path;
  // `last` is included, unlike the `end` of an item. A `::` needs no case of its own, as it
  // arrives as two punctuation tokens of one character each.
  for (std::uint32_t j = named.first; j <= named.last; ++j) {
    const Token& t = ts[j];
    if (t.kind == Kind::ident) {
      if (t.raw) path += "r#";
      path += std::string(ts.text(t));
    } else if (t.kind == Kind::punct) {
      path += t.ch;
    }
  }
  return path;
}

// One derive to run on an item, with the path that names it when it does.
struct Run {
  Derive derive;
  // Points into Item::derives, so the item must outlive the run. Null means the item does not name
  // the derive, and a call-site error is then marked on the item's first line.
  const cli::NamedDerive* named = nullptr;
};

// A copy of the tokens `begin` to `end` of `ts` (whole items), spans kept.
TokenStream slice(const TokenStream& ts, std::uint32_t begin, std::uint32_t end) {
  TokenStream out;
  // Running out of memory does not throw here. It only sets the flag that memory::exhausted()
  // reads, so the caller must check that before using the copy.
  out.reserve(end - begin, 0);
  emit::copy_range(out, ts, begin, end);
  return out;
}

// Collects both streams until finish writes them. Because the expansion prints nothing on its way,
// main can truthfully say that nothing is printed when an allocation throws halfway.
struct Output {
  bool tokens = false;
  std::string out;
  std::string err;
  int status = exit_ok;

  // Takes the maximum so that an item rejected later (1) cannot hide an earlier failure (2).
  void raise(int s) { status = std::max(status, s); }
  // A rendered error, apart from the one before it.
  void error(const std::string& text) {
    // Earlier text already ends its own line, so the extra newline shows as a blank line between
    // two errors.
    if (!err.empty()) err += '\n';
    err += text;
  }
};

// The derives' output is not whole when an allocation failed while it was
// made: the core's containers keep what they had and go on.
void out_of_memory(const std::string& what, Output& o) {
  // `what` continues the sentence, as in `reading ...` or `in Serialize_repr on ...`. Only the one
  // result is lost; the caller goes on with the rest, and the status tells that the output is not
  // whole.
  o.raise(exit_failure);
  o.error("error: out of memory " + what + "; it is left out of the output\n");
}

// The known words, `` `other`, ... and `content` ``.
std::string known_words() {
  std::string known;
  const std::size_t n = std::size(cli::quarn_words);
  for (std::size_t k = 0; k < n; ++k) {
    // The separator goes before the word: none at index 0, a comma in the middle, and ` and `
    // before the last, which is index 6 of 7.
    if (k > 0) known += k + 1 == n ? " and " : ", ";
    known += "`" + std::string(cli::quarn_words[k].name) + "`";
  }
  return known;
}

// Warns about what every derive passes over in `item`'s `#[quarn(...)]`
// attributes: words no derive knows, known words in the wrong place or
// form, and `quarn` attributes that are no list.
void word_warnings(const cli::SourceFile& file, const cli::Item& item, Output& o) {
  // A warning leaves o.status alone. Its token indices refer to the file's stream, so this works
  // on the file and not on an item's slice.
  for (const cli::WordWarning& w : item.word_warnings) {
    const TokenStream& ts = file.tokens;
    std::optional<cli::Mark> mark = cli::mark_of(ts[w.first].span, ts[w.last].span, file.spans);
    std::string message;
    std::string label = "ignored by every derive";
    std::vector<std::string> notes;
    std::vector<std::string> helps;
    const std::string name = "`" + w.written + "`";
    switch (w.fault) {
      case cli::WordWarning::unknown:
        message = "unknown word " + name + " in a `quarn` attribute";
        label = "not known to any derive";
        notes.push_back("no derive reads it: the derives know " + known_words());
        // The suggestion is optional: `word` is null when the scan has no known word to propose.
        if (w.word != nullptr) helps.push_back("did you mean `" + std::string(w.word->name) + "`?");
        break;
      case cli::WordWarning::misplaced: {
        // `place` is where the word belongs, so the attribute was found on the opposite one:
        // `rename` belongs on a variant, hence the warning speaks of the enum and the note of a
        // variant. This case and the next dereference `word` without a test, so the scan has to
        // set it for them.
        const bool on_variant = w.word->place == cli::WordPlace::variant;
        message = name + " in a `quarn` attribute of the " + (on_variant ? "enum" : "variant") +
                  " is read by no derive";
        notes.push_back(name + " is read on " + (on_variant ? "a variant" : "the enum"));
        break;
      }
      case cli::WordWarning::form:
        message = name + " with a value in a `quarn` attribute is read by no derive";
        notes.push_back("it is read as the word alone: `#[quarn(" + std::string(w.word->name) +
                        ")]`");
        break;
      case cli::WordWarning::not_a_list:
        message = "a `quarn` attribute that is no list is read by no derive";
        notes.push_back("the derives read `#[quarn(...)]`");
        break;
    }
    if (mark) mark->label = label;
    cli::render_warning(o.err, file.label, message, std::move(mark), file.text, std::move(notes),
                        std::move(helps));
  }
  // One note per item is enough, placed at the first such attribute, however many variants carry
  // one.
  if (item.variant_cfg != no_index) {
    const TokenStream& ts = file.tokens;
    std::optional<cli::Mark> mark =
        cli::mark_of(ts[item.variant_cfg].span, ts[item.variant_cfg_last].span, file.spans);
    if (mark) mark->label = "not evaluated";
    cli::render_warning(
        o.err, file.label,
        "cfg is not evaluated: every variant is expanded, and no attribute that a cfg_attr adds "
        "is seen",
        std::move(mark), file.text,
        {"the compiler drops a variant whose `#[cfg]` does not hold and reads what a "
         "`#[cfg_attr]` adds where its condition holds, so its expansion may differ"},
        {}, "note");
  }
}

// Runs `runs` on the tokens `begin` to `end` of `file` (an item, or the
// whole file), and appends what they return and their errors. `note` names
// the item in its errors, `what` in the out-of-memory message.
void expand_item(const cli::SourceFile& file, std::uint32_t begin, std::uint32_t end,
                 const std::vector<Run>& runs, const std::string& note, const std::string& what,
                 Output& o) {
  // The flag stays set until cleared, so a failure from an earlier item would otherwise be blamed
  // on this one.
  memory::clear();
  // When the range is the whole file, its stream is used as it is and no copy is made; `part` then
  // stays empty.
  const bool whole = begin == 0 && end == file.tokens.size();
  const TokenStream part = whole ? TokenStream() : slice(file.tokens, begin, end);
  // Checked before a derive sees the copy: a stream cut short could be read as a different item or
  // rejected for an error that is not in the source.
  if (memory::exhausted()) {
    out_of_memory("reading " + what, o);
    return;
  }
  // Both operands are const lvalues of one type, so this binds to the chosen stream without
  // copying it. `part` lives to the end of the function, and so through the loop below.
  const TokenStream& input = whole ? file.tokens : part;
  // Several derives parse the same item; one report of the same error at
  // the same place is enough.
  std::vector<std::pair<std::string, std::optional<cli::Mark>>> reported;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    // Cleared for each derive, so that one running out of memory does not discard the result of
    // the next.
    memory::clear();
    const TokenStream result = quarn_repr::expand(runs[k].derive, input);
    // Reading the message back allocates too: a failure there would show a
    // rejection as an implementation.
    auto error = cli::as_compile_error(result);
    // Must come before anything is appended to o.out, since the result or the message may be
    // incomplete. The other derives still run.
    if (memory::exhausted()) {
      out_of_memory("in " + std::string(cli::name_of(runs[k].derive).name) + " on " + what, o);
      continue;
    }
    // A rough guess of bytes per token, 32 for a listing line and 12 for source, to spare
    // regrowth. A wrong guess costs time or space but does not change the output, as the string
    // grows when needed.
    o.out.reserve(o.out.size() + result.size() * (o.tokens ? 32 : 12));
    if (o.tokens) {
      append_tokens(result, &file.spans, o.out, cli::indent_limit);
    } else {
      if (k > 0) o.out += '\n';
      cli::print_source(result, o.out);
    }
    // The result is already in o.out by now, because a rejected item still shows its
    // compile_error! tokens there. What follows only adds the readable error and the status.
    if (!error) continue;
    o.raise(exit_rejected);
    std::optional<cli::Mark> mark = cli::mark_of(error->start, error->end, file.spans);
    std::vector<std::string> notes;
    // Only an error at the call site has no place of its own. It borrows the derive's path or the
    // item's first line, and the note names the macro as rustc does; an error with a real span
    // keeps its mark.
    if (!mark && error->start == call_site) {
      mark = call_site_mark(runs[k].named, input, file);
      const std::string path = runs[k].named ? path_text(*runs[k].named, file.tokens)
                                             : std::string(cli::name_of(runs[k].derive).name);
      notes.push_back("this error originates in the derive macro `" + path + "`");
    }
    if (!note.empty()) notes.push_back(note);
    // Compares message and position but not notes. Two derives named in `#[derive(...)]` have
    // marks at different columns, so the same call-site error is shown for both. When neither is
    // named, both marks fall on the item's first line and the second is dropped. Comparing
    // has_value first ensures that r.second holds a mark wherever `mark` does.
    const auto same = [&](const auto& r) {
      return r.first == error->message && r.second.has_value() == mark.has_value() &&
             (!mark ||
              (r.second->from.line == mark->from.line &&
               r.second->from.column == mark->from.column && r.second->to.line == mark->to.line &&
               r.second->to.column == mark->to.column));
    };
    if (std::none_of(reported.begin(), reported.end(), same)) {
      // `mark` is copied because the next statement still needs it; the notes have no later use
      // and are moved.
      cli::render_error(o.err, file.label, error->message, mark, file.text, std::move(notes));
      reported.emplace_back(error->message, mark);
    }
  }
}

// The derives to run on one item: those chosen on the command line, else
// those it names (each once, in the order written), else the first two.
std::vector<Run> runs_for(const cli::Item& item, unsigned chosen, bool listing) {
  // The runs point into `item`, so it must not be a temporary. With `listing`, an empty result
  // tells the caller to pass the item over.
  std::vector<Run> runs;
  unsigned named = 0;
  for (const cli::NamedDerive& d : item.derives) {
    if ((named & bit(d.derive)) != 0) continue;
    // Recorded even when --derive leaves this one out, so that `named` tells whether the item
    // names a derive at all, not whether one was selected.
    named |= bit(d.derive);
    if (chosen == 0 || (chosen & bit(d.derive)) != 0) runs.push_back({d.derive, &d});
  }
  // Listing keeps only derives the item names. So does a single item without --derive: `Into_repr,
  // Serialize_repr` run in that written order. With --derive, a single item goes on below and gets
  // exactly the chosen ones in declared order, here serialize before into.
  if (listing || (chosen == 0 && named != 0)) return runs;
  runs.clear();
  for (const cli::DeriveName& d : cli::derive_names) {
    if (((chosen == 0 ? both : chosen) & bit(d.derive)) == 0) continue;
    // Looks up where the item names the derive, so that its call-site errors can still be marked
    // there; null if it does not.
    const auto n = std::find_if(item.derives.begin(), item.derives.end(),
                                [&](const cli::NamedDerive& x) { return x.derive == d.derive; });
    runs.push_back({d.derive, n == item.derives.end() ? nullptr : &*n});
  }
  return runs;
}

// The module path and the name joined by `::`. An item without a name yields its module path
// alone, which may be empty. The token's text lacks the `r#` of a raw identifier, so it is put
// back.
std::string name_of(const cli::Found& f) {
  const TokenStream& ts = f.file->tokens;
  if (f.item.name == no_index) return f.module;
  std::string name = ts[f.item.name].raw ? "r#" : "";
  name += std::string(ts.text(f.item.name));
  return f.module.empty() ? name : f.module + "::" + name;
}

// `enum levels::Level`
std::string title_of(const cli::Found& f) {
  // Needs an item whose keyword is set, as it is read without a check. A missing name is tolerated
  // and leaves no trailing space.
  std::string title(f.file->tokens.text(f.item.keyword));
  const std::string name = name_of(f);
  if (!name.empty()) title += " " + name;
  return title;
}

// `src/levels.rs:3`: where the item's name is.
std::string place_of(const cli::Found& f) {
  const TokenStream& ts = f.file->tokens;
  // An item without a name is placed by its keyword instead.
  const std::uint32_t at = f.item.name != no_index ? f.item.name : f.item.keyword;
  std::string place = f.file->label + ":";
  append_number(f.file->spans.at(ts[at].span).start.line, place);
  return place;
}

// Matches the full path or a tail of it that starts at a `::`. For `a::levels::Level` (16
// characters) and `levels::Level` (13), the last 15 characters must equal `::levels::Level`.
// `Level` matches too, but `evel` does not, because the `::` is compared as well.
bool names(const cli::Found& f, std::string_view wanted) {
  const std::string full = name_of(f);
  const auto is = [&](std::string_view n) {
    return full == n ||
           (full.size() > n.size() + 2 &&
            full.compare(full.size() - n.size() - 2, n.size() + 2, "::" + std::string(n)) == 0);
  };
  if (is(wanted)) return true;
  // `r#type` may be asked for as `type`.
  const std::size_t last = full.rfind("::");
  // Only the last segment decides whether the raw spelling is tried: for `m::r#type`, a wanted
  // `type` is compared again as `r#type`. A name asked for with `r#` was already compared as
  // written.
  const std::string_view tail =
      std::string_view(full).substr(last == std::string::npos ? 0 : last + 2);
  return tail.substr(0, 2) == "r#" && wanted.substr(0, 2) != "r#" && is("r#" + std::string(wanted));
}

// Expands the one item of a file or the one --item names.
void expand_one(const cli::Found& f, unsigned chosen, Output& o) {
  // Passing false for `listing` means there is at least one run: the derives chosen, those named,
  // or the default two. The empty note leaves out the `in ...` line, which is only needed to tell
  // several items apart.
  const std::vector<Run> runs = runs_for(f.item, chosen, false);
  word_warnings(*f.file, f.item, o);
  expand_item(*f.file, f.item.begin, f.item.end, runs, {}, "`" + title_of(f) + "`", o);
}

// For an --item NAME that names nothing: where the files hold `enum NAME`
// (or `struct`, `union`) all the same, which can only be inside what the
// tool does not read, a macro invocation or definition or a function body.
std::optional<std::string> unseen(const cli::Walk& w, std::string_view wanted) {
  // Searches by the last segment alone, without `r#`, so the module part of the name is not
  // checked and the place found is only a pointer for the user.
  const std::size_t sep = wanted.rfind("::");
  std::string_view name = sep == std::string_view::npos ? wanted : wanted.substr(sep + 2);
  if (name.substr(0, 2) == "r#") name.remove_prefix(2);
  for (const auto& file : w.files) {
    const TokenStream& ts = file->tokens;
    // Written as k + 1 < size because size() - 1 would wrap around for an empty file. The index
    // passes through the contents of groups too, which is how it reaches what scan_items skips.
    for (std::uint32_t k = 0; k + 1 < ts.size(); ++k) {
      const Token& t = ts[k];
      // A raw `r#enum` is an ordinary identifier, not the keyword, so it is passed over.
      if (t.kind != Kind::ident || t.raw || ts[k + 1].kind != Kind::ident) continue;
      const Str kw = ts.text(t);
      if ((kw == "enum" || kw == "struct" || kw == "union") && ts.text(k + 1) == name) {
        std::string place = file->label + ":";
        append_number(file->spans.at(ts[k + 1].span).start.line, place);
        return place;
      }
    }
  }
  return std::nullopt;
}

// "Serialize_repr, Deserialize_repr or Into_repr"
std::string derive_list(unsigned chosen) {
  std::vector<std::string_view> listed;
  for (const cli::DeriveName& d : cli::derive_names) {
    // A mask of 0 means no --derive was given, and then the whole table is listed. Three names
    // read `A, B or C`, and one name stands without a separator.
    if (chosen == 0 || (chosen & bit(d.derive)) != 0) listed.push_back(d.name);
  }
  std::string text;
  for (std::size_t k = 0; k < listed.size(); ++k) {
    if (k > 0) text += k + 1 == listed.size() ? " or " : ", ";
    text += listed[k];
  }
  return text;
}

// Errors go first, so they are seen even if standard output cannot be written. A failed write
// overrides the status collected so far, since incomplete output must not pass for success.
int finish(const Output& o) {
  write_all(stderr, o.err);
  if (!write_out(o.out)) return exit_failure;
  return o.status;
}

// For the tests: QUARN_REPR_EXPAND_FAIL_ALLOCATION=N makes the core's Nth
// allocation fail, as it fails when memory runs out, so that each one can
// be tried in turn.
std::size_t failing_allocation = 0;
// Counts calls to the hook, growth of existing blocks included.
std::size_t allocations = 0;

void* reallocate_failing(void* old, std::size_t bytes) {
  // The count is raised before the test, so N = 1 fails the first call. Just that one fails and
  // later ones go through. `old` is left untouched, as realloc leaves it on failure, so its owner
  // still holds a valid block.
  if (++allocations == failing_allocation) return nullptr;
  return std::realloc(old, bytes);
}

void inject_allocation_failure() {
  const char* n = std::getenv("QUARN_REPR_EXPAND_FAIL_ALLOCATION");
  if (n == nullptr || *n == '\0') return;
  // strtoull gives 0 for text without a leading number, and 0 leaves the normal allocator in
  // place.
  failing_allocation = static_cast<std::size_t>(std::strtoull(n, nullptr, 10));
  if (failing_allocation != 0) memory::set_reallocate(reallocate_failing);
}

int run(int argc, char** argv) {
  Options opts;
  if (const int status = parse_args(argc, argv, opts); status >= 0) return status;
  // Set up before the source is read, so that the core's allocations during lexing are counted as
  // well.
  inject_allocation_failure();

  Output o;
  o.tokens = opts.tokens;
  // Null means failure, with the reason already rendered into o.err. There is nothing to expand
  // then, so only standard error is written.
  auto root = cli::read_source(opts.file, o.err);
  if (!root) {
    write_all(stderr, o.err);
    return exit_failure;
  }
  if (opts.lex_only) {
    append_tokens(root->tokens, &root->spans, o.out, cli::indent_limit);
    return finish(o);
  }

  // Takes over `root`, which must not be used afterwards; the top file is reached through
  // w.files[0] instead. The pointers to found items below lead into `w`, so it has to live until
  // the function returns.
  const cli::Walk w = cli::walk(std::move(root));
  // A module that could not be read raises the status but does not end the run: what was found is
  // still expanded.
  if (w.failed) o.raise(exit_failure);
  const cli::SourceFile& top = *w.files[0];

  if (opts.item) {
    std::vector<const cli::Found*> matches;
    for (const cli::Walk::Entry& e : w.entries) {
      // An entry can carry an item, an error or both. Errors are reported whether or not the
      // wanted item is found, because a file that failed to load may be the reason it is missing.
      if (e.found && names(*e.found, *opts.item)) matches.push_back(&*e.found);
      if (!e.error.empty()) o.error(e.error);
    }
    if (matches.size() == 1) {
      expand_one(*matches[0], opts.derives, o);
    } else {
      o.raise(exit_failure);
      // The message is built in pieces directly in o.err, so the blank line that Output::error
      // would add is made here.
      if (!o.err.empty()) o.err += '\n';
      o.err += "error: ";
      if (matches.empty()) {
        o.err += "no struct, enum or union named `" + std::string(*opts.item) + "` in " +
                 top.label + "\n";
        o.err +=
            "note: items that a macro writes (macro_rules! or another) and items in function "
            "bodies are not seen\n";
        // Adds a place only when the text does hold such a declaration; otherwise the general note
        // above stands alone.
        if (const auto place = unseen(w, *opts.item)) {
          o.err += "note: `" + std::string(*opts.item) + "` is written at " + *place +
                   ", inside a macro or a function body\n";
        }
      } else {
        o.err += "`" + std::string(*opts.item) +
                 "` names more than one item; give the one meant by its path:\n";
        // Lists the full path and place of each match, so that the user can pick a longer path for
        // --item.
        for (const cli::Found* f : matches) {
          o.err += "  " + title_of(*f) + " (" + place_of(*f) + ")\n";
        }
      }
    }
    return finish(o);
  }

  // A file of one item: today's single-item use, no heading.
  if (w.lone) {
    const cli::Found* found = nullptr;
    for (const cli::Walk::Entry& e : w.entries) {
      if (e.found) found = &*e.found;
      if (!e.error.empty()) o.error(e.error);
    }
    if (found) {
      expand_one(*found, opts.derives, o);
    } else {
      // Not a struct, enum or union: the derives say what they make of it.
      std::vector<Run> runs;
      for (const cli::DeriveName& d : cli::derive_names) {
        // With no item found there is no named derive to point to, so the runs carry null and
        // call-site errors are marked on the first line of the file's tokens.
        if (((opts.derives == 0 ? both : opts.derives) & bit(d.derive)) != 0) {
          runs.push_back({d.derive, nullptr});
        }
      }
      // The range covers the whole stream, so expand_item uses it without a copy.
      expand_item(top, 0, static_cast<std::uint32_t>(top.tokens.size()), runs, {}, top.label, o);
    }
    return finish(o);
  }

  std::size_t shown = 0;
  for (const cli::Walk::Entry& e : w.entries) {
    // Entries keep their order, so an error is reported between the messages of the items around
    // it, and the loop goes on.
    if (!e.found) {
      o.error(e.error);
      continue;
    }
    const cli::Found& f = *e.found;
    const std::vector<Run> runs = runs_for(f.item, opts.derives, true);
    // Skipping here also skips the word warnings, which are given only for items that are
    // expanded.
    if (runs.empty()) continue;
    // Sets a blank line before each heading but the first; the token listing stays without blank
    // lines.
    if (shown++ > 0 && !o.tokens) o.out += '\n';
    o.out += "// " + title_of(f) + " (" + place_of(f) + ")\n";
    word_warnings(*f.file, f.item, o);
    expand_item(*f.file, f.item.begin, f.item.end, runs, "in `" + title_of(f) + "`",
                "`" + title_of(f) + "` (" + place_of(f) + ")", o);
  }
  // Only a message: the status is not raised, so a file that derives nothing still exits with 0
  // unless something else failed.
  if (shown == 0) {
    o.err += "nothing in " + top.label + (w.files.size() > 1 ? " or its modules" : "") +
             " derives " + derive_list(opts.derives) + "\n";
  }
  return finish(o);
}

}  // namespace

// Unwinding destroys the Output and whatever it had collected, so no part of the result is
// printed. A std::length_error, thrown when a container would pass its largest size, is treated
// the same way. The final message is a literal, which takes no allocation of the tool's own.
int main(int argc, char** argv) {
  // The tool's own containers throw when memory runs out; the core's raise
  // its flag, checked after each step.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  write_all(stderr, "error: out of memory; nothing is printed\n");
  return exit_failure;
}
