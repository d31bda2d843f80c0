//! Compiles the C++ core into a static library and links it, with the C++
//! runtime, into the plug-in. Only `std` is available here, so this does by
//! hand the little that a build-helper crate would do.
//!
//! Every clean build of a user's crate compiles this file before any C++ can
//! start, and at opt-level 0 most of that time goes to the generic code it
//! instantiates and to unwinding: each `format!`, closure, iterator adapter,
//! string pattern, sort and element type adds instances of std's code to
//! compile, each `?` a conversion to check and instantiate, and each value
//! with a drop an unwinding path after every later call. Hence the plain
//! style: text as `&'static str`s that are never freed, messages joined by
//! `cat`, std's owning values in `ManuallyDrop`, index loops, byte searches,
//! early returns written out as `match`es, and no threads (the compilers run
//! as child processes side by side). The lints that would undo it are
//! allowed below.
//!
//! Variables read, each also in the forms `NAME_<target>`,
//! `NAME_<target_with_underscores>` and `HOST_NAME` (the first set wins; an
//! empty value counts as unset, except for `CXXSTDLIB`):
//! - `CXX`: the compiler, with any wrapper words before it (`ccache c++`);
//!   else the first of `c++`, `g++`, `clang++` found (`cl.exe` for MSVC).
//! - `CXXFLAGS`: added after the build's own flags, so they can override.
//! - `AR`: the archiver (`ar`, `lib.exe` for MSVC).
//! - `CXXSTDLIB`: the C++ runtime to link; set and empty links none.
//! - `QUARN_REPR_CORE_DIR`: an absolute path to a prefix that `cmake
//!   --install` filled from the same sources. The plug-in then links
//!   `<prefix>/lib/libquarn_repr_core.a` (or `lib64/`, `lib/<multiarch>/`, or
//!   `quarn_repr_core.lib` for MSVC) with the C++ runtime and compiles
//!   nothing. The `PACKAGE_VERSION` in
//!   `lib*/cmake/quarn_repr/quarn_repr-config-version.cmake` must equal the
//!   crate's version, and the digest of the sources in
//!   `quarn_repr-core-digest.txt` beside it the digest of the crate's own
//!   `core/` (toolchain/sources.rs); a change to the variable, the library,
//!   those files or the crate's core reruns this script.
//!
//! Before the core, one short compile with the same flags checks that the
//! compiler runs, takes the flags and reaches the core's C++ standard, so
//! that each of those faults is told once, by name, rather than in every
//! unit's errors.

// `?`, `unwrap_or`, generic arguments by value, iterators in place of index
// loops and `for` over an undropped listing each add code to compile (see
// above); the tool's build script allows the same.
#![allow(
    clippy::question_mark,
    clippy::manual_unwrap_or,
    clippy::manual_unwrap_or_default,
    clippy::needless_borrows_for_generic_args,
    clippy::needless_range_loop,
    clippy::while_let_on_iterator
)]

use std::fs;
use std::mem::ManuallyDrop;
use std::path::Path;

#[path = "toolchain/compile.rs"]
mod compile;
#[path = "toolchain/cxx.rs"]
mod cxx;
#[path = "toolchain/features.rs"]
mod features;
#[path = "toolchain/sources.rs"]
mod sources;
#[path = "toolchain/text.rs"]
mod text;
#[path = "toolchain/units.rs"]
mod units;

use compile::{cargo, find_compiler, link, required, Flags, Tools, Unit};
use sources::find_sources;
use text::{cat, find, io_error, leak};

const LIBRARY: &str = "quarn_repr_core";

/// The end of the message when no compiler is found.
const WITHOUT_COMPILER: &str = "\nA build that cannot have a C++ compiler can link a core built \
                                elsewhere: set QUARN_REPR_CORE_DIR to the absolute path of a \
                                prefix that `cmake --install` filled from the same sources";

fn main() {
    compile::finish(run());
}

fn run() -> Result<(), &'static str> {
    let tools = match Tools::from_cargo() {
        Ok(tools) => tools,
        Err(e) => return Err(e),
    };
    let msvc = tools.msvc;
    cargo("rerun-if-changed", "build.rs");
    cargo("rerun-if-changed", "toolchain");
    cargo("rerun-if-changed", "core/src");
    cargo("rerun-if-changed", "core/include");
    let root = match required("CARGO_MANIFEST_DIR") {
        Ok(root) => root,
        Err(e) => return Err(e),
    };
    if let Some((key, prefix)) = tools.lookup("QUARN_REPR_CORE_DIR", true) {
        let dir = match prebuilt(key, prefix, root, msvc) {
            Ok(dir) => dir,
            Err(e) => return Err(e),
        };
        link(&tools, dir, LIBRARY);
        return Ok(());
    }

    let out_dir = match required("OUT_DIR") {
        Ok(out_dir) => out_dir,
        Err(e) => return Err(e),
    };
    let src = cat(&[root, "/core/src"]);
    let mut sources = compile::list();
    if let Err(e) = find_sources(src, &[".cpp"], &mut sources) {
        return Err(e);
    }
    if sources.is_empty() {
        return Err(cat(&["no C++ sources found under ", src]));
    }
    // Each feature that is off: its files left out, its macro for the rest.
    let mut heading = "// Generated by build.rs: one unit of the C++ core.\n";
    let mut f: usize = 0;
    while f < features::FEATURES.len() {
        let feature = &features::FEATURES[f];
        f += 1;
        if !compile::cargo_var(feature.variable).is_empty() {
            continue;
        }
        heading = cat(&[heading, feature.without]);
        let mut i: usize = 0;
        while i < feature.files.len() {
            let path = cat(&[src, "/", feature.files[i]]);
            i += 1;
            let mut k: usize = 0;
            while k < sources.len() {
                if sources[k].1 == path {
                    sources.swap_remove(k);
                } else {
                    k += 1;
                }
            }
        }
    }

    let flags = Flags::new(&tools, compile::core_flags(root, msvc));
    let work = cat(&[out_dir, "/core"]);
    if let Err(e) = fs::create_dir_all(work) {
        return Err(io_error("create", work, e));
    }
    let compiler = match find_compiler(&tools, &flags, work, "the core", WITHOUT_COMPILER) {
        Ok(compiler) => compiler,
        Err(e) => return Err(e),
    };

    units::weigh(&mut sources);
    let groups = ManuallyDrop::new(units::group(&mut sources, compile::jobs()));
    let mut units = compile::list();
    let mut index: usize = 0;
    while index < groups.len() {
        units.push(Unit {
            text: compile::unit_text(heading, &groups[index]),
            flags: &flags.list,
        });
        index += 1;
    }
    let what = "the C++ core";
    compile::build_library(&tools, &compiler, &units, work, what, out_dir, LIBRARY)
}

/// Finds the library in a `cmake --install` prefix (named by the variable
/// `key`) and checks that it was built from this crate's core: the bridge and
/// the core share a wire format that nothing else would check. Returns the
/// library's folder.
fn prebuilt(key: &str, prefix: &str, root: &str, msvc: bool) -> Result<&'static str, &'static str> {
    // This script runs in the crate's folder, which is not where the user
    // set the variable.
    if !Path::new(prefix).is_absolute() {
        return Err(cat(&[
            key,
            " must be an absolute path, not `",
            prefix,
            "`: cargo runs this build script in quarn_repr's own folder, not where the \
             variable was set",
        ]));
    }
    let want = match required("CARGO_PKG_VERSION") {
        Ok(want) => want,
        Err(e) => return Err(e),
    };
    let name = compile::library_name(LIBRARY, msvc);
    // CMake's library folder: `lib`, `lib64`, or on Debian under `/usr` a
    // folder per architecture in `lib`.
    let mut dirs = compile::list();
    dirs.push(cat(&[prefix, "/lib"]));
    dirs.push(cat(&[prefix, "/lib64"]));
    if let Ok(entries) = fs::read_dir(dirs[0]) {
        let mut entries = ManuallyDrop::new(entries);
        while let Some(entry) = entries.next() {
            let name = match entry {
                Ok(entry) => ManuallyDrop::new(ManuallyDrop::new(entry).file_name()),
                Err(_) => continue,
            };
            if let Some(arch) = name.to_str() {
                if find(arch, "-linux-").is_some() {
                    dirs.push(cat(&[prefix, "/lib/", arch]));
                }
            }
        }
    }
    let mut index: usize = 0;
    while index < dirs.len() {
        let dir = dirs[index];
        index += 1;
        let library = cat(&[dir, "/", name]);
        match fs::metadata(library) {
            Ok(meta) if meta.is_file() => {}
            _ => continue,
        }
        let package = cat(&[dir, "/cmake/quarn_repr/"]);
        let config = cat(&[package, "quarn_repr-config-version.cmake"]);
        let digest_file = cat(&[package, "quarn_repr-core-digest.txt"]);
        cargo("rerun-if-changed", library);
        cargo("rerun-if-changed", config);
        cargo("rerun-if-changed", digest_file);
        let text = match read_installed(key, library, "version", config) {
            Ok(text) => text,
            Err(e) => return Err(e),
        };
        let version = match cmake_version(text) {
            Some(version) => version,
            None => return Err(cat(&[key, ": no PACKAGE_VERSION in ", config])),
        };
        if version != want {
            return Err(cat(&[
                key,
                ": ",
                prefix,
                " holds the core of version ",
                version,
                ", but this is quarn_repr ",
                want,
                "; install the core from the same version of the sources, or unset ",
                key,
                " to build it here",
            ]));
        }
        let text = match read_installed(key, library, "sources", digest_file) {
            Ok(text) => text,
            Err(e) => return Err(e),
        };
        // One line: the digest, then a newline (and on Windows perhaps a
        // carriage return).
        let bytes = text.as_bytes();
        let mut end: usize = 0;
        while end < bytes.len() && !bytes[end].is_ascii_whitespace() {
            end += 1;
        }
        let installed = &text[..end];
        let own = match sources::core_digest(cat(&[root, "/core"])) {
            Ok(own) => own,
            Err(e) => return Err(e),
        };
        if installed != own {
            return Err(cat(&[
                key,
                ": ",
                prefix,
                " holds a core built from other sources than this quarn_repr's: its sources' \
                 digest is ",
                installed,
                ", this crate's core/ has ",
                own,
                "; install the core from this crate's sources, or unset ",
                key,
                " to build it here",
            ]));
        }
        return Ok(dir);
    }
    cargo("rerun-if-changed", prefix);
    Err(cat(&[
        key,
        ": no ",
        name,
        " in ",
        prefix,
        "/lib or ",
        prefix,
        "/lib64 (nor a folder per architecture in lib); set it to the prefix that \
         `cmake --install` filled, or unset it to build the core here",
    ]))
}

/// A file the install put beside `library`, which tells its `what`.
fn read_installed(
    key: &str,
    library: &str,
    what: &str,
    path: &str,
) -> Result<&'static str, &'static str> {
    match fs::read_to_string(path) {
        Ok(text) => Ok(leak(text)),
        Err(e) => Err(cat(&[
            key,
            ": cannot tell the ",
            what,
            " of ",
            library,
            ": ",
            io_error("read", path, e),
        ])),
    }
}

/// The value of `set(PACKAGE_VERSION "...")` in a CMake version file.
fn cmake_version(text: &str) -> Option<&str> {
    let key = "set(PACKAGE_VERSION \"";
    let start = match find(text, key) {
        Some(start) => start + key.len(),
        None => return None,
    };
    let value = &text[start..];
    match find(value, "\"") {
        Some(end) => Some(&value[..end]),
        None => None,
    }
}
