//! Compiles `quarn-repr-expand`'s C++ (the core, and the sources that
//! tools/expand/sources.txt lists: the lexer and the tool) into a static
//! library that src/main.rs calls, with the plug-in build script's compiler
//! detection, probe, flags and messages (toolchain/), and reads the same
//! variables: `CXX`, `CXXFLAGS`, `AR` and `CXXSTDLIB`, each also in its
//! per-target and `HOST_` forms. The core gets its own flags, as in the
//! plug-in; the rest is built as CMakeLists.txt builds it: the same standard,
//! with exceptions and RTTI. The tool's `main` is compiled as `quarn_repr_expand_main`, behind an
//! `extern "C"` entry.

// As in the plug-in's build script, for the code the two share.
#![allow(
    clippy::question_mark,
    clippy::manual_unwrap_or,
    clippy::manual_unwrap_or_default,
    clippy::needless_borrows_for_generic_args,
    clippy::needless_range_loop,
    clippy::while_let_on_iterator
)]

use std::fs;

// Shared with the plug-in's build script, which uses parts this one does not.
#[allow(dead_code)]
#[path = "../../toolchain/compile.rs"]
mod compile;
#[allow(dead_code)]
#[path = "../../toolchain/cxx.rs"]
mod cxx;
#[allow(dead_code)]
#[path = "../../toolchain/sources.rs"]
mod sources;
#[path = "../../toolchain/text.rs"]
mod text;
#[path = "../../toolchain/units.rs"]
mod units;

use compile::{cargo, find_compiler, required, Flags, Tools, Unit};
use text::{cat, ends_with, io_error};

const LIBRARY: &str = "quarn_repr_expand";

/// The file whose `main` is the tool's.
const MAIN: &str = "tools/expand/main.cpp";

fn main() {
    compile::finish(run());
}

fn run() -> Result<(), &'static str> {
    let tools = Tools::from_cargo()?;
    let msvc = tools.msvc;
    let manifest = required("CARGO_MANIFEST_DIR")?;
    // The repository's root, two folders up, written without `..` so that
    // the compilers' messages name plain paths.
    let mut root = manifest.to_string();
    for _ in 0..2 {
        match root.rfind(['/', '\\']) {
            Some(end) => root.truncate(end),
            None => return Err(cat(&["cannot find the repository above ", manifest])),
        }
    }
    let list = cat(&[manifest, "/sources.txt"]);
    cargo("rerun-if-changed", "build.rs");
    cargo("rerun-if-changed", list);
    for path in &["toolchain", "core/src", "core/include", "lexer"] {
        cargo("rerun-if-changed", cat(&[&root, "/", path]));
    }
    // The tool's own files, one by one: the folder also holds cargo's target
    // folder, which changes with every build.
    let mut own_files = Vec::new();
    if let Ok(entries) = fs::read_dir(&manifest) {
        for entry in entries.flatten() {
            let name = entry.file_name().to_string_lossy().into_owned();
            if ends_with(&name, ".cpp") || ends_with(&name, ".hpp") {
                own_files.push(cat(&[manifest, "/", &name]));
            }
        }
    }
    for file in &own_files {
        cargo("rerun-if-changed", file);
    }
    let out_dir = required("OUT_DIR")?;
    let work = cat(&[out_dir, "/cxx"]);
    if let Err(e) = fs::create_dir_all(&work) {
        return Err(io_error("create", work, e));
    }

    let src = cat(&[&root, "/core/src"]);
    let mut core = Vec::new();
    sources::find_sources(src, &[".cpp"], &mut core)?;
    if core.is_empty() {
        return Err(cat(&["no C++ sources found under ", src]));
    }
    let listed = match fs::read_to_string(list) {
        Ok(text) => text,
        Err(e) => return Err(io_error("read", list, e)),
    };
    let mut tool = Vec::new();
    for line in listed.lines() {
        let line = line.trim();
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        if !ends_with(line, ".cpp") {
            return Err(cat(&[list, " lists ", line, ", not a .cpp file"]));
        }
        tool.push(text::leak(line.to_string()));
    }
    if !tool.contains(&MAIN) {
        return Err(cat(&[list, " does not list ", MAIN]));
    }

    let core_flags = Flags::new(&tools, compile::core_flags(&root, msvc));
    // The core's standard, as CMakeLists.txt builds the tool, with
    // exceptions and RTTI as CMake's defaults have them.
    let standard = cxx::language_flags(msvc)[0];
    let mut own = compile::list();
    own.push(standard);
    if msvc {
        compile::add(&mut own, "/EHsc");
        compile::add(&mut own, "/GR");
    }
    compile::build_flags(msvc, &mut own);
    // As CMake's optimised builds define it.
    if !compile::debug() {
        own.push(if msvc { "/DNDEBUG" } else { "-DNDEBUG" });
    }
    for dir in ["", "/core/src", "/core/include"] {
        own.push(compile::include(msvc, cat(&[&root, dir])));
    }
    let tool_flags = Flags::new(&tools, own);
    let compiler = find_compiler(&tools, &tool_flags, work, "quarn-repr-expand", "")?;

    let mut units = Vec::new();
    units::weigh(&mut core);
    for group in units::group(&mut core, compile::jobs()) {
        units.push(Unit {
            text: compile::unit_text("// Generated: one unit of the C++ core.\n", &group),
            flags: &core_flags.list,
        });
    }
    let version = required("CARGO_PKG_VERSION")?;
    for path in &tool {
        let full = [cat(&[&root, "/", path])];
        let heading = "// Generated: one of the tool's sources.\n";
        let text = if *path == MAIN {
            cat(&[
                heading,
                "#define QUARN_REPR_VERSION \"",
                version,
                "\"\n#define main quarn_repr_expand_main\n",
                compile::unit_text("", &full),
                ENTRY,
            ])
        } else {
            compile::unit_text(heading, &full)
        };
        units.push(Unit {
            text,
            flags: &tool_flags.list,
        });
    }
    let what = "quarn-repr-expand";
    compile::build_library(&tools, &compiler, &units, work, what, out_dir, LIBRARY)
}

/// What follows main.cpp in its unit: the entry src/main.rs calls. On
/// Windows it hands on the C runtime's own arguments, in the code page a
/// C++ `main` gets them in, rather than Rust's.
const ENTRY: &str = "#undef main\n\
                     #ifdef _WIN32\n\
                     #include <stdlib.h>\n\
                     #endif\n\
                     extern \"C\" int quarn_repr_expand(int argc, char** argv) {\n\
                     #ifdef _WIN32\n\
                     \x20 (void)argc;\n\
                     \x20 (void)argv;\n\
                     \x20 return quarn_repr_expand_main(__argc, __argv);\n\
                     #else\n\
                     \x20 return quarn_repr_expand_main(argc, argv);\n\
                     #endif\n\
                     }\n";
