//! Compiles the C++ core into a static library and links it, with the C++
//! runtime, into the plug-in. Only `std` is available here, so this does by
//! hand the little that a build-helper crate would do.
//!
//! Every clean build of a user's crate compiles this file before any C++ can
//! start, and at opt-level 0 most of that time goes to the generic code it
//! instantiates: each `format!`, closure, iterator adapter, string pattern,
//! sort and element type adds instances of std's code to compile. Hence the
//! plain style: paths as `String`s, messages joined by `cat`, index loops,
//! byte searches, and no threads (the compilers run as child processes side
//! by side).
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

use std::env;
use std::fs::{self, File};
use std::io;
use std::mem::ManuallyDrop;
use std::path::Path;
use std::process::{Child, Command, Output, Stdio};

#[path = "toolchain/cxx.rs"]
mod cxx;
#[path = "toolchain/sources.rs"]
mod sources;
#[path = "toolchain/text.rs"]
mod text;
#[path = "toolchain/units.rs"]
mod units;

use sources::find_sources;
use text::{cat, find, io_error};

const LIBRARY: &str = "quarn_repr_core";

fn main() {
    if let Err(message) = run() {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

fn run() -> Result<(), String> {
    let target = required("TARGET")?;
    let host = required("HOST")?;
    let msvc = find(&target, "-msvc").is_some();
    let tools = Tools {
        target: &target,
        host: &host,
    };
    for path in &["build.rs", "toolchain", "core/src", "core/include"] {
        cargo("rerun-if-changed", path);
    }
    let root = required("CARGO_MANIFEST_DIR")?;
    if let Some((key, prefix)) = tools.lookup("QUARN_REPR_CORE_DIR", true) {
        link(&tools, &prebuilt(&key, &prefix, &root, msvc)?);
        return Ok(());
    }

    let out_dir = required("OUT_DIR")?;
    let src = cat(&[&root, "/core/src"]);
    let mut sources = Vec::new();
    find_sources(&src, &[".cpp"], &mut sources)?;
    if sources.is_empty() {
        return Err(cat(&["no C++ sources found under ", &src]));
    }

    let mut flags = own_flags(&root, msvc);
    let own = flags.len();
    let user_flags = tools.lookup("CXXFLAGS", true);
    if let Some((_, value)) = &user_flags {
        words(value, &mut flags);
    }
    let work = cat(&[&out_dir, "/core"]);
    if let Err(e) = fs::create_dir_all(&work) {
        return Err(io_error("create", &work, e));
    }
    let compiler = find_compiler(&tools, &flags, own, user_flags.as_ref(), &work, msvc)?;

    let groups = units::group(sources, jobs());
    let mut objects = Vec::new();
    // Never dropped, as with `Command` below: exiting reaps them.
    let mut running: Vec<ManuallyDrop<Child>> = Vec::new();
    let mut logs = Vec::new();
    let mut index = 0;
    while index < groups.len() {
        let stem = cat(&[&work, "/unit", &index.to_string()]);
        let unit = cat(&[&stem, ".cpp"]);
        write_unit(&unit, &groups[index])?;
        let object = cat(&[&stem, if msvc { ".obj" } else { ".o" }]);
        let mut cmd = compiler.command();
        add_args(&mut cmd, &flags);
        if msvc {
            add_args(&mut cmd, &["/c".to_string(), unit, cat(&["/Fo", &object])]);
        } else {
            add_args(
                &mut cmd,
                &["-c".to_string(), unit, "-o".to_string(), object.clone()],
            );
        }
        objects.push(object);
        // Each unit writes to a file of its own rather than a pipe: with all
        // of them running at once, a full pipe would stall one compiler while
        // this waits on another.
        let log = cat(&[&stem, ".log"]);
        match spawn(&mut cmd, &log) {
            Ok(child) => running.push(ManuallyDrop::new(child)),
            Err(e) => return Err(compiler.cannot_run(&e)),
        }
        logs.push(log);
        index += 1;
    }
    let mut failures = String::new();
    for (child, log) in running.iter_mut().zip(&logs) {
        let ok = match child.wait() {
            Ok(status) => status.success(),
            Err(e) => return Err(compiler.cannot_run(&e)),
        };
        if !ok {
            let said = fs::read_to_string(log).unwrap_or_default();
            failures.push_str(&cat(&["compiling the C++ core failed:\n", &said]));
        }
    }
    if !failures.is_empty() {
        return Err(failures);
    }
    archive(
        &tools,
        &cat(&[&out_dir, "/", &library_name(msvc)]),
        &objects,
        msvc,
    )?;
    link(&tools, &out_dir);
    Ok(())
}

fn cargo(key: &str, value: &str) {
    println!("cargo:{key}={value}");
}

/// Reads a variable that cargo sets for this script. Not tracked: cargo
/// reruns the script itself when these change.
fn required(name: &str) -> Result<String, String> {
    match env::var(name) {
        Ok(value) => Ok(value),
        Err(_) => Err(cat(&["cargo did not set ", name])),
    }
}

fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_default()
}

/// Splits on ASCII whitespace, the way a shell does without quotes.
fn words(value: &str, into: &mut Vec<String>) {
    let mut word = String::new();
    for c in value.chars() {
        if !c.is_ascii_whitespace() {
            word.push(c);
        } else if !word.is_empty() {
            into.push(word);
            word = String::new();
        }
    }
    if !word.is_empty() {
        into.push(word);
    }
}

fn add_args(cmd: &mut Command, args: &[String]) {
    for arg in args {
        cmd.arg(arg);
    }
}

struct Tools<'a> {
    target: &'a str,
    host: &'a str,
}

impl Tools<'_> {
    /// `NAME_<target>`, `NAME_<target_with_underscores>`, `TARGET_NAME` when
    /// cross-compiling or `HOST_NAME` otherwise, then `NAME`: the first set,
    /// passing over empty ones when `skip_empty` (as the usual build helpers
    /// do). Asks cargo to rerun when any of them changes.
    fn lookup(&self, name: &str, skip_empty: bool) -> Option<(String, String)> {
        // A proc-macro is built for the host even when cross-compiling, so
        // the two are the same here; the lookups still honour both forms.
        let kind = if self.host == self.target {
            "HOST_"
        } else {
            "TARGET_"
        };
        let mut underscored = String::new();
        for c in self.target.chars() {
            underscored.push(if c == '-' { '_' } else { c });
        }
        let keys = [
            cat(&[name, "_", self.target]),
            cat(&[name, "_", &underscored]),
            cat(&[kind, name]),
            name.to_string(),
        ];
        for key in &keys {
            cargo("rerun-if-env-changed", key);
            if let Ok(value) = env::var(key) {
                let mut any = Vec::new();
                words(&value, &mut any);
                if !skip_empty || !any.is_empty() {
                    return Some((key.to_string(), value));
                }
            }
        }
        None
    }
}

/// Tells rustc to link the core's library in `dir` and the C++ runtime.
fn link(tools: &Tools, dir: &str) {
    cargo("rustc-link-search", &cat(&["native=", dir]));
    cargo("rustc-link-lib", &cat(&["static=", LIBRARY]));
    let runtime = match tools.lookup("CXXSTDLIB", false) {
        Some((_, chosen)) => chosen,
        None => cxx::runtime(tools.target).unwrap_or_default().to_string(),
    };
    if !runtime.is_empty() {
        cargo("rustc-link-lib", &cat(&["dylib=", &runtime]));
    }
}

fn library_name(msvc: bool) -> String {
    if msvc {
        cat(&[LIBRARY, ".lib"])
    } else {
        cat(&["lib", LIBRARY, ".a"])
    }
}

/// Finds the library in a `cmake --install` prefix (named by the variable
/// `key`) and checks that it was built from this crate's core: the bridge and
/// the core share a wire format that nothing else would check. Returns the
/// library's folder.
fn prebuilt(key: &str, prefix: &str, root: &str, msvc: bool) -> Result<String, String> {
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
    let want = required("CARGO_PKG_VERSION")?;
    let name = library_name(msvc);
    // CMake's library folder: `lib`, `lib64`, or on Debian under `/usr` a
    // folder per architecture in `lib`.
    let mut dirs = vec![cat(&[prefix, "/lib"]), cat(&[prefix, "/lib64"])];
    if let Ok(entries) = fs::read_dir(&dirs[0]) {
        for entry in entries {
            let name = match entry {
                Ok(entry) => entry.file_name(),
                Err(_) => continue,
            };
            if let Some(arch) = name.to_str() {
                if find(arch, "-linux-").is_some() {
                    dirs.push(cat(&[prefix, "/lib/", arch]));
                }
            }
        }
    }
    for dir in dirs {
        let library = cat(&[&dir, "/", &name]);
        match fs::metadata(&library) {
            Ok(meta) if meta.is_file() => {}
            _ => continue,
        }
        let package = cat(&[&dir, "/cmake/quarn_repr/"]);
        let config = cat(&[&package, "quarn_repr-config-version.cmake"]);
        let digest_file = cat(&[&package, "quarn_repr-core-digest.txt"]);
        cargo("rerun-if-changed", &library);
        cargo("rerun-if-changed", &config);
        cargo("rerun-if-changed", &digest_file);
        let text = read_installed(key, &library, "version", &config)?;
        match cmake_version(&text) {
            Some(version) if version == want => {}
            Some(version) => {
                return Err(cat(&[
                    key,
                    ": ",
                    prefix,
                    " holds the core of version ",
                    version,
                    ", but this is quarn_repr ",
                    &want,
                    "; install the core from the same version of the sources, or unset ",
                    key,
                    " to build it here",
                ]))
            }
            None => return Err(cat(&[key, ": no PACKAGE_VERSION in ", &config])),
        }
        let text = read_installed(key, &library, "sources", &digest_file)?;
        // One line: the digest, then a newline (and on Windows perhaps a
        // carriage return).
        let mut end = 0;
        while end < text.len() && !text.as_bytes()[end].is_ascii_whitespace() {
            end += 1;
        }
        let installed = &text[..end];
        let own = sources::core_digest(&cat(&[root, "/core"]))?;
        if installed != own {
            return Err(cat(&[
                key,
                ": ",
                prefix,
                " holds a core built from other sources than this quarn_repr's: its sources' \
                 digest is ",
                installed,
                ", this crate's core/ has ",
                &own,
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
        &name,
        " in ",
        prefix,
        "/lib or ",
        prefix,
        "/lib64 (nor a folder per architecture in lib); set it to the prefix that \
         `cmake --install` filled, or unset it to build the core here",
    ]))
}

/// A file the install put beside `library`, which tells its `what`.
fn read_installed(key: &str, library: &str, what: &str, path: &str) -> Result<String, String> {
    match fs::read_to_string(path) {
        Ok(text) => Ok(text),
        Err(e) => Err(cat(&[
            key,
            ": cannot tell the ",
            what,
            " of ",
            library,
            ": ",
            &io_error("read", path, e),
        ])),
    }
}

/// The value of `set(PACKAGE_VERSION "...")` in a CMake version file.
fn cmake_version(text: &str) -> Option<&str> {
    let key = "set(PACKAGE_VERSION \"";
    let value = &text[find(text, key)? + key.len()..];
    Some(&value[..find(value, "\"")?])
}

fn own_flags(root: &str, msvc: bool) -> Vec<String> {
    // The core runs inside every compile of the user's crates, and cargo's
    // default for build dependencies is opt-level 0 even in release builds:
    // following that would leave it unoptimised everywhere. -O1 runs the
    // core as fast as -O2 does (its time goes to memory, not to arithmetic)
    // and compiles in two thirds of the time, which every clean build pays.
    let level = cargo_var("OPT_LEVEL");
    let size = level == "s" || level == "z";
    let debug = !matches!(cargo_var("DEBUG").as_str(), "" | "0" | "false" | "none");
    let mut flags = Vec::new();
    for flag in cxx::language_flags(msvc) {
        flags.push(flag.to_string());
    }
    let (opt, include) = if msvc {
        let features = cat(&[",", &cargo_var("CARGO_CFG_TARGET_FEATURE"), ","]);
        let crt_static = find(&features, ",crt-static,").is_some();
        flags.push("/nologo".to_string());
        flags.push(if crt_static { "/MT" } else { "/MD" }.to_string());
        if debug {
            flags.push("/Z7".to_string());
        }
        (if size { "/O1" } else { "/O2" }, "/I")
    } else {
        // Sections per function let the linker drop what the plug-in never
        // calls.
        flags.push("-ffunction-sections".to_string());
        flags.push("-fdata-sections".to_string());
        // The static library ends up inside a shared object, the plug-in.
        if find(&cargo_var("TARGET"), "-windows").is_none() {
            flags.push("-fPIC".to_string());
        }
        // Line tables are enough for a backtrace through a plug-in, and cost
        // a fraction of full debug info's compile time.
        if debug {
            flags.push("-g1".to_string());
        }
        let opt = if size {
            "-Os"
        } else if level == "3" {
            "-O2"
        } else {
            "-O1"
        };
        (opt, "-I")
    };
    flags.push(opt.to_string());
    flags.push(cat(&[include, root, "/core/include"]));
    flags.push(cat(&[include, root, "/core/src"]));
    flags
}

/// A compiler command: the program and the words that came with it in `CXX`
/// (a wrapper such as `ccache c++`, say), and the variable that named it
/// (empty for one found on the PATH).
struct Compiler {
    words: Vec<String>,
    key: String,
}

impl Compiler {
    fn new(value: &str, key: &str) -> Compiler {
        let mut found = Vec::new();
        words(value, &mut found);
        Compiler {
            words: found,
            key: key.to_string(),
        }
    }

    /// The command, never dropped: this process ends in a moment, and a
    /// `Command`'s drop code (a map of variables) is a good share of this
    /// file's compile time.
    fn command(&self) -> ManuallyDrop<Command> {
        let mut cmd = ManuallyDrop::new(Command::new(&self.words[0]));
        add_args(&mut cmd, &self.words[1..]);
        cmd
    }

    fn shown(&self) -> String {
        let mut shown = self.words[0].clone();
        for word in &self.words[1..] {
            shown.push(' ');
            shown.push_str(word);
        }
        shown
    }

    fn origin(&self) -> String {
        if self.key.is_empty() {
            "found on the PATH".to_string()
        } else {
            cat(&["named by ", &self.key])
        }
    }

    /// The variable to set to change this compiler.
    fn key(&self) -> &str {
        if self.key.is_empty() {
            "CXX"
        } else {
            &self.key
        }
    }

    fn cannot_run(&self, e: &io::Error) -> String {
        cat(&[
            "cannot run the C++ compiler `",
            &self.shown(),
            "` ",
            &self.origin(),
            ": ",
            &e.to_string(),
            "; set ",
            self.key(),
        ])
    }

    /// Compiles the probe with `flags`, checking its syntax only (which also
    /// keeps it out of wrappers' caches and timing logs that look for `-c`).
    fn probe(&self, flags: &[String], source: &str, msvc: bool) -> io::Result<Output> {
        let mut cmd = self.command();
        add_args(&mut cmd, flags);
        cmd.arg(if msvc { "/Zs" } else { "-fsyntax-only" });
        cmd.arg(source).stdin(Stdio::null()).output()
    }
}

/// The compiler named by `CXX` (in any of its forms), or the first found of
/// the usual names, once it has compiled the probe with `flags` (of which
/// the first `own` are the build's, the rest the user's `CXXFLAGS`).
fn find_compiler(
    tools: &Tools,
    flags: &[String],
    own: usize,
    user_flags: Option<&(String, String)>,
    work: &str,
    msvc: bool,
) -> Result<Compiler, String> {
    let source = cat(&[work, "/probe.cpp"]);
    if let Err(e) = fs::write(&source, cxx::probe_source()) {
        return Err(io_error("write", &source, e));
    }
    let named = tools.lookup("CXX", true);
    let (key, chosen) = match named {
        Some((key, value)) => (key, [value]),
        None => (String::new(), [String::new()]),
    };
    let names: &[&str] = if !key.is_empty() {
        &[&chosen[0]]
    } else if msvc {
        &["cl.exe"]
    } else {
        &["c++", "g++", "clang++"]
    };
    let mut first_failure = None;
    for name in names {
        let compiler = Compiler::new(name, &key);
        let failure = match compiler.probe(flags, &source, msvc) {
            Ok(out) if out.status.success() => return Ok(compiler),
            // The usual names are tried in turn.
            Err(e) if e.kind() == io::ErrorKind::NotFound && key.is_empty() => continue,
            Err(e) if e.kind() == io::ErrorKind::NotFound => cat(&[
                "the C++ compiler `",
                &compiler.shown(),
                "` ",
                &compiler.origin(),
                " was not found; set ",
                compiler.key(),
                " to a C++",
                cxx::STANDARD,
                " compiler",
            ]),
            Err(e) => compiler.cannot_run(&e),
            Ok(out) => explain(&compiler, &out, flags, own, user_flags, &source, msvc),
        };
        if first_failure.is_none() {
            first_failure = Some(failure);
        }
    }
    match first_failure {
        Some(failure) => Err(failure),
        None => Err(cat(&[
            "no C++ compiler found (tried c++, g++ and clang++); install one or set CXX to a \
             C++",
            cxx::STANDARD,
            " compiler",
        ])),
    }
}

/// Says why the probe failed: the standard, the user's flags or the
/// compiler itself. Probing once more without `CXXFLAGS` tells the last two
/// apart.
fn explain(
    compiler: &Compiler,
    out: &Output,
    flags: &[String],
    own: usize,
    user_flags: Option<&(String, String)>,
    source: &str,
    msvc: bool,
) -> String {
    let mut said = String::from_utf8_lossy(&out.stdout).into_owned();
    said.push_str(&String::from_utf8_lossy(&out.stderr));
    if !said.is_empty() {
        said.insert_str(0, " It said:\n");
    }
    let name = compiler.shown();
    let origin = compiler.origin();
    let standard = cxx::STANDARD;
    let too_old = find(&said, cxx::PROBE_MARKER).is_some()
        || find(&said, cxx::language_flags(msvc)[0]).is_some();
    if let Some((key, value)) = user_flags {
        let without = match compiler.probe(&flags[..own], source, msvc) {
            Ok(out) => out.status.success(),
            Err(_) => false,
        };
        if without && too_old {
            return cat(&[
                key,
                " (`",
                value,
                "`) selects a C++ standard below C++",
                standard,
                ", which the core needs: drop the standard flag from ",
                key,
            ]);
        }
        if without {
            return cat(&[
                "the C++ compiler `",
                &name,
                "` ",
                &origin,
                " rejects the flags in ",
                key,
                " (`",
                value,
                "`); fix ",
                key,
                ".",
                &said,
            ]);
        }
    }
    if too_old {
        return cat(&[
            "the C++ compiler `",
            &name,
            "` ",
            &origin,
            " does not support C++",
            standard,
            ", which the core needs; set ",
            compiler.key(),
            " to a newer compiler.",
            &said,
        ]);
    }
    cat(&[
        "the C++ compiler `",
        &name,
        "` ",
        &origin,
        " ran but failed (",
        &out.status.to_string(),
        ") on a trivial source; set ",
        compiler.key(),
        " to a working C++",
        standard,
        " compiler.",
        &said,
    ])
}

fn spawn(cmd: &mut Command, log: &str) -> io::Result<Child> {
    let file = File::create(log)?;
    cmd.stdin(Stdio::null())
        .stdout(file.try_clone()?)
        .stderr(file)
        .spawn()
}

/// The number of compiles to run at once: cargo's job count.
fn jobs() -> usize {
    cargo_var("NUM_JOBS").parse().unwrap_or(1)
}

/// Writes a unit that includes the group's sources, unless it is already
/// there with the same content (which keeps its timestamp for the compiler's
/// own caches).
fn write_unit(unit: &str, group: &[String]) -> Result<(), String> {
    let mut text = String::from("// Generated by build.rs: one unit of the C++ core.\n");
    for path in group {
        text.push_str("#include \"");
        for c in path.chars() {
            text.push(if c == '\\' { '/' } else { c });
        }
        text.push_str("\"\n");
    }
    if let Ok(old) = fs::read_to_string(unit) {
        if old == text {
            return Ok(());
        }
    }
    match fs::write(unit, text) {
        Ok(()) => Ok(()),
        Err(e) => Err(io_error("write", unit, e)),
    }
}

fn archive(tools: &Tools, library: &str, objects: &[String], msvc: bool) -> Result<(), String> {
    // `ar` adds to an existing archive; start afresh so removed sources go.
    if fs::metadata(library).is_ok() {
        if let Err(e) = fs::remove_file(library) {
            return Err(io_error("remove", library, e));
        }
    }
    let archiver = match tools.lookup("AR", true) {
        Some((key, value)) => Compiler::new(&value, &key),
        None => Compiler::new(if msvc { "lib.exe" } else { "ar" }, ""),
    };
    let mut cmd = archiver.command();
    if msvc {
        add_args(&mut cmd, &["/nologo".to_string(), cat(&["/OUT:", library])]);
    } else {
        add_args(&mut cmd, &["crs".to_string(), library.to_string()]);
    }
    add_args(&mut cmd, objects);
    let out = match cmd.stdin(Stdio::null()).output() {
        Ok(out) => out,
        Err(e) => {
            return Err(cat(&[
                "cannot run the archiver `",
                &archiver.shown(),
                "`: ",
                &e.to_string(),
                "; set AR",
            ]))
        }
    };
    if out.status.success() {
        return Ok(());
    }
    let mut said = String::from_utf8_lossy(&out.stdout).into_owned();
    said.push_str(&String::from_utf8_lossy(&out.stderr));
    Err(cat(&["archiving ", library, " failed:\n", &said]))
}
