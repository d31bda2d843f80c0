// Source files and the modules of a crate: reading and lexing a file as the
// compiler reads it, and following `mod name;` to the files the compiler
// loads for them, in source order.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.hpp"
#include "items.hpp"
#include "lexer/lexer.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::cli {

struct SourceFile {
  std::string label;           // the name messages show
  std::filesystem::path path;  // empty for standard input
  std::string text;            // without a byte order mark
  SourceMap spans;
  TokenStream tokens;
};

// The location of a span of a lexed file, from `start` to `end`.
std::optional<Mark> mark_of(SpanId start, SpanId end, const SourceMap& spans);

// Appends an error the way rustc shows it: message, location and the
// spanned source lines, underlined, then the notes and the helps.
void render_error(std::string& err, std::string_view file, std::string_view message,
                  std::optional<Mark> mark, std::string_view source,
                  std::vector<std::string> notes = {}, std::vector<std::string> helps = {});

// The same for a warning, or for a diagnostic of another `level` (`note`).
void render_warning(std::string& err, std::string_view file, std::string_view message,
                    std::optional<Mark> mark, std::string_view source,
                    std::vector<std::string> notes = {}, std::vector<std::string> helps = {},
                    std::string_view level = "warning");

// A struct, enum or union that the walk found.
struct Found {
  const SourceFile* file = nullptr;
  Item item;
  std::string module;  // `a::b`; empty for the top file's own items
};

// What reading FILE and its modules gave, in source order: the items found
// and the errors met on the way (rendered), one or the other per entry.
struct Walk {
  struct Entry {
    std::optional<Found> found;
    std::string error;
  };
  std::vector<std::unique_ptr<SourceFile>> files;  // files[0] is FILE
  std::vector<Entry> entries;
  bool failed = false;  // a file could not be read, lexed or found
  bool lone = false;    // FILE holds one item, and it is not a module
};

// Reads and lexes `name` (`-` for standard input, named `<stdin>`) as the
// compiler reads a file; it may be a regular file or a pipe. On failure
// returns nothing and appends the error.
std::unique_ptr<SourceFile> read_source(std::string_view name, std::string& err);

// From `root` (read by read_source), reads every module file it declares,
// the way the compiler finds them: `mod m;` in a crate root or `mod.rs` is
// `m.rs` or `m/mod.rs` beside it, in another file `f.rs` it is under `f/`,
// `#[path = "..."]` is relative to the declaring file's directory, and an
// inline `mod m { ... }` adds `m/` to the directory of what it declares.
// FILE counts as a crate root when it is named lib.rs, main.rs or mod.rs or
// is standard input; any other FILE as a module file, whose `mod m;` is
// looked for under `f/` and then beside it. A `#[cfg_attr(..., path =
// "...")]` names a file that is read where it exists, besides the module's
// own; module files must be regular files. Module cycles and nesting past a
// fixed depth are reported, never followed; tokens that start no item are
// reported as rustc reports them; nothing here recurses.
Walk walk(std::unique_ptr<SourceFile> root);

}  // namespace quarn_repr::cli
