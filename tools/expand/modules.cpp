#include "modules.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/memory.hpp"
#include "lexer/listing.hpp"
#include "lexer/literal.hpp"

#if defined(_WIN32)
#include <io.h>
// From <windows.h>, which the rest of the tool is better off without.
extern "C" __declspec(dllimport) unsigned long __stdcall GetFileType(void* file);
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarn_repr::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// What a file that is not a regular one is, for the message that refuses it.
std::string not_regular(const char* what) {
  return std::string("not a regular file (") + what + ")";
}

#if defined(_WIN32)
// Reads the whole file (or standard input for `-`) in one go. Only a regular
// file is read (and a pipe, where `pipe` allows it), so that a device never
// streams without end.
bool read_input(std::string_view name, bool pipe, std::string& text, std::string& why) {
  const bool is_stdin = name == "-";
  if (!is_stdin) {
    if (name.find('\0') != std::string_view::npos) {
      why = "file name contained an unexpected NUL byte";
      return false;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(std::string(name)), ec);
    // Windows opens a directory and then fails with EACCES: say what POSIX says.
    if (!ec && fs::is_directory(st)) {
      why = std::strerror(EISDIR);
      return false;
    }
    const fs::file_type t = st.type();
    if (!ec && fs::exists(st) && !fs::is_regular_file(st) && !(pipe && t == fs::file_type::fifo)) {
      why = not_regular(t == fs::file_type::fifo        ? "a FIFO"
                        : t == fs::file_type::character ? "a character device"
                        : t == fs::file_type::block     ? "a block device"
                        : t == fs::file_type::socket    ? "a socket"
                                                        : "an unknown kind of file");
      return false;
    }
  }
  std::FILE* f = is_stdin ? stdin : std::fopen(std::string(name).c_str(), "rb");
  if (f == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  if (!is_stdin) {
    // A device (CON, NUL, a serial port) opens as a file does: the type of
    // what was opened tells. 1 is FILE_TYPE_DISK, 3 FILE_TYPE_PIPE.
    const unsigned long type = GetFileType(reinterpret_cast<void*>(_get_osfhandle(_fileno(f))));
    if (type != 1 && !(pipe && type == 3)) {
      why = not_regular(type == 3 ? "a FIFO" : "a character device");
      std::fclose(f);
      return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(fs::path(name), ec);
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
#else
// Reads the whole file (or standard input for `-`) in one go. Only a regular
// file is read (and a pipe, where `pipe` allows it), so that a device never
// streams without end: the file is opened without blocking, so that a FIFO
// does not wait for a writer, and its type checked on what was opened.
bool read_input(std::string_view name, bool pipe, std::string& text, std::string& why) {
  const bool is_stdin = name == "-";
  int fd = STDIN_FILENO;
  if (!is_stdin) {
    if (name.find('\0') != std::string_view::npos) {
      why = "file name contained an unexpected NUL byte";
      return false;
    }
    const std::string path(name);
    struct stat before {};
    // A pipe the caller allows is opened as one, waiting for its writer.
    const bool fifo = pipe && ::stat(path.c_str(), &before) == 0 && S_ISFIFO(before.st_mode);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK));
    if (fd < 0) {
      why = std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    const char* kind = S_ISREG(st.st_mode)    ? nullptr
                       : S_ISDIR(st.st_mode)  ? "directory"
                       : S_ISFIFO(st.st_mode) ? (pipe ? nullptr : "a FIFO")
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "an unknown kind of file";
    if (kind != nullptr) {
      why = S_ISDIR(st.st_mode) ? std::string(std::strerror(EISDIR)) : not_regular(kind);
      ::close(fd);
      return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
  }
  char chunk[1 << 16];
  bool failed = false;
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      failed = true;
      break;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  if (!is_stdin) ::close(fd);
  return !failed;
}
#endif

// rustc's refusal of a file that is not UTF-8: it reads nothing of it. The
// fault is shown in the file's text with each ill-formed sequence replaced,
// unless it is at the very start.
void refuse_non_utf8(std::string& err, bool is_stdin, std::string_view label,
                     std::string_view source, const Utf8Fault& fault) {
  if (is_stdin) {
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
    render(Diagnostic{message, std::nullopt, {at}, {}}, label, source, err);
    return;
  }
  const std::string_view before = source.substr(bom, fault.offset - bom);
  const std::size_t nl = before.rfind('\n');
  const std::string_view on_line = nl == std::string_view::npos ? before : before.substr(nl + 1);
  Location where;
  where.line = static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n') + 1);
  where.column = 1;
  for (const char c : on_line) where.column += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  const std::string shown = lossy(source.substr(bom));
  render(Diagnostic{message, Mark{where, where, what}, {}, {}}, label, shown, err);
}

// Reads and lexes a file. On failure returns nothing, with `why` set when
// the file could not be read, else with the error rendered into `err`.
// The top FILE may be a pipe (`<(...)`), as standard input may; a module
// file must be a regular file.
std::unique_ptr<SourceFile> load(std::string_view name, std::string label, fs::path path, bool pipe,
                                 std::string& err, std::string& why) {
  auto file = std::make_unique<SourceFile>();
  file->label = std::move(label);
  file->path = std::move(path);
  std::string& source = file->text;
  if (!read_input(name, pipe, source, why)) return nullptr;
  if (const auto fault = utf8_fault(source)) {
    refuse_non_utf8(err, name == "-", file->label, source, *fault);
    return nullptr;
  }
  // rustc drops a byte order mark before it reads the text.
  if (starts_with(source, byte_order_mark)) source.erase(0, byte_order_mark.size());
  memory::clear();
  auto lexed = lex(source, file->spans);
  // What the lexer built after an allocation failed is cut short.
  if (memory::exhausted()) {
    err += "error: out of memory reading `" + file->label + "`\n";
    return nullptr;
  }
  if (!lexed) {
    const Error& e = lexed.error();
    render_error(err, file->label, e.message, mark_of(e.start, e.end, file->spans), source);
    return nullptr;
  }
  file->tokens = std::move(*lexed);
  return file;
}

// Deeper than any crate nests its modules; a bound on what one file can
// make the walk hold.
constexpr std::size_t max_depth = 256;

// Where a module's `mod m;` is looked for: `dir/m.rs` or `dir/m/mod.rs`, or,
// in a file `f.rs` that is not a mod.rs file, under `dir/f/`.
struct Place {
  fs::path dir;
  std::string relative;  // `f`, or empty
};

struct Frame {
  const SourceFile* file = nullptr;
  std::vector<Item> items;
  std::size_t next = 0;
  std::string module;
  Place place;
  std::optional<Place> beside;  // FILE read as a module file: also as a crate root
  fs::path canonical;           // set on the frame that reads a whole file
  std::size_t depth = 0;
};

fs::path canonical_of(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Whether there is something at `p`: a file, or anything that reading it
// will say what is wrong with (a symbolic link to itself, a file that may not
// be looked at); only an absent file is none.
bool file_exists(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return false;
  return !ec || (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory);
}

// `dir/sub`; `dir` alone when `sub` is empty, where `/` would add a separator.
fs::path join(const fs::path& dir, const std::string& sub) { return sub.empty() ? dir : dir / sub; }

std::string quoted(const fs::path& p) { return "\"" + shown_name(p.generic_string()) + "\""; }

class Walker {
 public:
  explicit Walker(Walk& w) : w_(w) {}

  void run(Frame top) {
    stack_.push_back(std::move(top));
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.next == f.items.size()) {
        stack_.pop_back();
        continue;
      }
      const std::size_t at = f.next++;
      const Item& item = f.items[at];
      if (item.kind == ItemKind::data) {
        w_.entries.push_back({Found{f.file, item, f.module}, {}});
      } else if (item.kind == ItemKind::stray) {
        for (const Stray& e : item.errors) stray(f, e);
      } else if (item.kind == ItemKind::module && item.name != no_index) {
        std::vector<Frame> children = modules(f, item);
        // The first is read first.
        for (std::size_t k = children.size(); k-- > 0;) stack_.push_back(std::move(children[k]));
      }
    }
  }

 private:
  // Records an error that marks the tokens `first` to `last` of `f`'s file.
  void report(const Frame& f, std::uint32_t first, std::uint32_t last, const std::string& message,
              std::string label = {}, std::vector<std::string> notes = {},
              std::vector<std::string> helps = {}) {
    const TokenStream& ts = f.file->tokens;
    std::optional<Mark> mark = mark_of(ts[first].span, ts[last].span, f.file->spans);
    if (mark) mark->label = std::move(label);
    std::string e;
    render_error(e, f.file->label, message, std::move(mark), f.file->text, std::move(notes),
                 std::move(helps));
    w_.entries.push_back({std::nullopt, std::move(e)});
    w_.failed = true;
  }

  void error(const Frame& f, const Item& item, const std::string& message,
             std::vector<std::string> helps = {}) {
    report(f, item.head, item.end - 1, message, {}, {}, std::move(helps));
  }

  void stray(const Frame& f, const Stray& e) {
    const TokenStream& ts = f.file->tokens;
    std::optional<Mark> mark = mark_of(ts[e.first].span, ts[e.last].span, f.file->spans);
    if (mark && e.delimiter) {
      // The opening delimiter: one character.
      mark->to = mark->from;
      ++mark->to.column;
    }
    if (mark) mark->label = e.label;
    std::string text;
    render_error(text, f.file->label, e.message, std::move(mark), f.file->text, e.notes, e.helps);
    w_.entries.push_back({std::nullopt, std::move(text)});
    w_.failed = true;
  }

  // `dir/path`, or where FILE is read as a module file and nothing is there,
  // the same beside it.
  fs::path resolve(const Frame& f, const std::string& path) const {
    fs::path file = f.place.dir / path;
    if (!file_exists(file) && f.beside && file_exists(f.beside->dir / path)) {
      file = f.beside->dir / path;
    }
    return file;
  }

  // The frames for the module `item` declares in `f`: one for an inline
  // module; for `mod m;` one per file it may be read from (a file named by a
  // `cfg_attr(..., path = ...)` counts where it exists, as the condition is
  // not evaluated); none when it cannot be read (the error is recorded).
  std::vector<Frame> modules(const Frame& f, const Item& item) {
    std::vector<Frame> children;
    const TokenStream& ts = f.file->tokens;
    const std::string name(ts.text(item.name));
    const std::string shown = ts[item.name].raw ? "r#" + name : name;
    if (f.depth >= max_depth) {
      error(f, item, "modules nested more than 256 deep: `" + shown + "` is not read");
      return children;
    }
    std::optional<std::string> path;  // the unconditional #[path]
    std::vector<std::string> conditional;
    bool malformed = false;
    for (const PathAttribute& p : item.paths) {
      std::string value;
      memory::clear();
      const bool read = p.literal != no_index && unescape_string_literal(ts.text(p.literal), value);
      if (memory::exhausted()) {
        error(f, item, "out of memory reading the path of module `" + shown + "`");
        return children;
      }
      if (!read) {
        report(f, p.first, p.last, "malformed `path` attribute input",
               "help: must be of the form: `#[path = \"file\"]`",
               {"for more information, visit "
                "<https://doc.rust-lang.org/reference/items/modules.html#the-path-attribute>"});
        malformed = true;
      } else if (p.conditional) {
        conditional.push_back(std::move(value));
      } else if (!path) {
        path = std::move(value);
      }
    }
    if (malformed) return children;
    Frame child;
    child.module = f.module.empty() ? shown : f.module + "::" + shown;
    child.depth = f.depth + 1;
    if (item.body != no_index) {
      // An inline module: its `#[path]` names a directory, not a file; of
      // those cfg_attr may give, the first.
      if (!path && !conditional.empty()) path = conditional.front();
      child.file = f.file;
      child.items = scan_items(ts, item.body + 1, ts[item.body].link);
      const auto inside = [&](const Place& p) {
        return Place{path ? p.dir / *path : join(p.dir, p.relative) / name, {}};
      };
      child.place = inside(f.place);
      if (f.beside) child.beside = inside(*f.beside);
      children.push_back(std::move(child));
      return children;
    }
    std::vector<fs::path> seen;
    const auto read = [&](const fs::path& file, Place place) {
      const fs::path canonical = canonical_of(file);
      if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) return;
      seen.push_back(canonical);
      Frame c = child;
      c.place = std::move(place);
      if (open(f, item, file, canonical, c)) children.push_back(std::move(c));
    };
    for (const std::string& p : conditional) {
      const fs::path file = resolve(f, p);
      if (file_exists(file)) read(file, {file.parent_path(), {}});
    }
    // A module that cfg_attr names files for may have none of its own.
    const bool optional = item.cfg || !children.empty();
    if (path) {
      const fs::path file = resolve(f, *path);
      if (!optional || file_exists(file)) read(file, {file.parent_path(), {}});
      return children;
    }
    fs::path file;
    const auto found = [&](const Place& p, bool report) -> std::optional<Place> {
      const fs::path base = join(p.dir, p.relative);
      const fs::path flat = base / (name + ".rs");
      const fs::path nested = base / name / "mod.rs";
      const bool have_flat = file_exists(flat);
      const bool have_nested = file_exists(nested);
      if (have_flat && have_nested) {
        error(f, item,
              "file for module `" + shown + "` found at both " + quoted(flat) + " and " +
                  quoted(nested),
              {"delete or rename one of them to remove the ambiguity"});
        return Place{};
      }
      if (have_flat || have_nested) {
        file = have_flat ? flat : nested;
        return have_flat ? Place{base, name} : Place{base / name, {}};
      }
      if (report) {
        error(f, item, "file not found for module `" + shown + "`",
              {"to create the module `" + shown + "`, create file " + quoted(flat) + " or " +
               quoted(nested)});
      }
      return std::nullopt;
    };
    // A module under #[cfg(...)] whose file is missing is taken as one the
    // condition leaves out, as the compiler loads no file for it then.
    std::optional<Place> place = found(f.place, !f.beside && !optional);
    if (!place && f.beside) {
      place = found(*f.beside, false);
      if (!place && !optional) found(f.place, true);
    }
    if (place && !file.empty()) read(file, std::move(*place));
    return children;
  }

  // Reads `file` into `child`; false when it cannot be read (the error is
  // recorded).
  bool open(const Frame& f, const Item& item, const fs::path& file, const fs::path& canonical,
            Frame& child) {
    child.canonical = canonical;
    const std::string label = shown_name(file.generic_string());
    for (std::size_t k = 0; k < stack_.size(); ++k) {
      if (stack_[k].canonical.empty() || stack_[k].canonical != child.canonical) continue;
      std::string chain;
      for (std::size_t j = k; j < stack_.size(); ++j) {
        if (stack_[j].canonical.empty()) continue;
        chain += stack_[j].file->label;
        chain += " -> ";
      }
      error(f, item, "circular modules: " + chain + label);
      return false;
    }
    std::string err, why;
    auto loaded = load(file.string(), label, file, false, err, why);
    if (!loaded) {
      if (err.empty()) {
        error(f, item, "couldn't read `" + label + "`: " + why);
      } else {
        w_.entries.push_back({std::nullopt, std::move(err)});
        w_.failed = true;
      }
      return false;
    }
    child.file = loaded.get();
    child.items = scan_items(loaded->tokens, 0, static_cast<std::uint32_t>(loaded->tokens.size()));
    w_.files.push_back(std::move(loaded));
    return true;
  }

  Walk& w_;
  std::vector<Frame> stack_;
};

}  // namespace

std::optional<Mark> mark_of(SpanId start, SpanId end, const SourceMap& spans) {
  if (start == call_site || start >= spans.size()) return std::nullopt;
  Mark m{spans.at(start).start, spans.at(start).end, {}};
  if (end != call_site && end < spans.size()) {
    const Location e = spans.at(end).end;
    if (e.line > m.to.line || (e.line == m.to.line && e.column > m.to.column)) m.to = e;
  }
  return m;
}

void render_error(std::string& err, std::string_view file, std::string_view message,
                  std::optional<Mark> mark, std::string_view source, std::vector<std::string> notes,
                  std::vector<std::string> helps) {
  Diagnostic d{std::string(message), std::move(mark), std::move(notes), std::move(helps)};
  if (!d.mark && d.notes.empty() && d.helps.empty()) {
    // Nothing of the file to show (an empty item).
    err += "error: ";
    err += message;
    err += "\n  --> ";
    err += file;
    err += " (call site)\n";
    return;
  }
  if (!err.empty()) err += '\n';
  render(d, file, source, err);
}

void render_warning(std::string& err, std::string_view file, std::string_view message,
                    std::optional<Mark> mark, std::string_view source,
                    std::vector<std::string> notes, std::vector<std::string> helps,
                    std::string_view level) {
  if (!err.empty()) err += '\n';
  Diagnostic d{std::string(message), std::move(mark), std::move(notes), std::move(helps), level};
  render(d, file, source, err);
}

std::unique_ptr<SourceFile> read_source(std::string_view name, std::string& err) {
  const bool is_stdin = name == "-";
  std::string label = is_stdin ? "<stdin>" : shown_name(name);
  std::string why;
  auto file =
      load(name, label, is_stdin ? fs::path() : fs::path(std::string(name)), true, err, why);
  if (!file && !why.empty()) err += "error: cannot read " + label + ": " + why + "\n";
  return file;
}

Walk walk(std::unique_ptr<SourceFile> root) {
  Walk w;
  const bool is_stdin = root->path.empty();
  Frame top;
  top.file = root.get();
  top.items = scan_items(root->tokens, 0, static_cast<std::uint32_t>(root->tokens.size()));
  // Strays aside: they are reported, and the item is still expanded alone.
  std::size_t items = 0;
  bool module = false;
  for (const Item& item : top.items) {
    if (item.kind == ItemKind::stray) continue;
    ++items;
    module = module || item.kind == ItemKind::module;
  }
  w.lone = items == 1 && !module;
  if (!is_stdin) {
    top.place.dir = root->path.parent_path();
    top.canonical = canonical_of(root->path);
    const std::string file_name = root->path.filename().string();
    if (file_name != "lib.rs" && file_name != "main.rs" && file_name != "mod.rs") {
      top.beside = top.place;
      top.place.relative = root->path.stem().string();
    }
  }
  w.files.push_back(std::move(root));
  Walker(w).run(std::move(top));
  return w;
}

}  // namespace quarn_repr::cli
