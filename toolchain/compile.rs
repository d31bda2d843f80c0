// The C++ build that the plug-in's build script (build.rs) and the tool's
// (tools/expand/build.rs) share: the variables that name the tools, the
// compiler's detection and the probe that tells its faults apart, the flags,
// units compiled side by side, the archive and the link. Plain code, as in
// build.rs: every generic instance here is compile time of each clean build,
// and so is every value with a drop, which each later call's unwinding path
// repeats. Hence text as leaked `&'static str`s (text.rs), and the few
// values std hands out that own memory (commands, children, outputs, lists)
// held in `ManuallyDrop`: the process ends in a moment and frees it all.

use crate::cxx;
use crate::text::{cat, decimal, find, io_error, leak};
use std::env;
use std::fs::{self, File};
use std::io;
use std::mem::ManuallyDrop;
use std::process::{Child, Command, Output, Stdio};

/// A list that is never dropped.
pub type List<T> = ManuallyDrop<Vec<T>>;

pub fn list<T>() -> List<T> {
    ManuallyDrop::new(Vec::new())
}

pub fn cargo(key: &str, value: &str) {
    println!("cargo:{key}={value}");
}

/// Ends a build script: on an error, its message and a failure.
pub fn finish(result: Result<(), &'static str>) {
    if let Err(message) = result {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

/// Reads a variable that cargo sets for this script. Not tracked: cargo
/// reruns the script itself when these change.
pub fn required(name: &str) -> Result<&'static str, &'static str> {
    match var(name) {
        Some(value) => Ok(value),
        None => Err(cat(&["cargo did not set ", name])),
    }
}

/// A variable's value, if it is set and Unicode.
fn var(name: &str) -> Option<&'static str> {
    match env::var(name) {
        Ok(value) => Some(leak(value)),
        Err(_) => None,
    }
}

pub fn cargo_var(name: &str) -> &'static str {
    match var(name) {
        Some(value) => value,
        None => "",
    }
}

/// Splits on ASCII whitespace, the way a shell does without quotes.
pub fn words(value: &'static str, into: &mut Vec<&'static str>) {
    let bytes = value.as_bytes();
    let mut start: usize = 0;
    let mut i: usize = 0;
    while i <= bytes.len() {
        if i == bytes.len() || bytes[i].is_ascii_whitespace() {
            if i > start {
                into.push(&value[start..i]);
            }
            start = i + 1;
        }
        i += 1;
    }
}

/// Appends `text` to `into` with each ASCII `from` as `to`.
fn replaced(into: &mut String, text: &str, from: u8, to: char) {
    let bytes = text.as_bytes();
    let mut start: usize = 0;
    let mut i: usize = 0;
    while i < bytes.len() {
        if bytes[i] == from {
            into.push_str(&text[start..i]);
            into.push(to);
            start = i + 1;
        }
        i += 1;
    }
    into.push_str(&text[start..]);
}

pub fn add_args(cmd: &mut Command, args: &[&str]) {
    let mut i: usize = 0;
    while i < args.len() {
        cmd.arg(&args[i]);
        i += 1;
    }
}

/// Adds `flag` to `flags`.
pub fn add(flags: &mut Vec<&'static str>, flag: &'static str) {
    flags.push(flag);
}

/// The target, and whether its compiler is MSVC's.
pub struct Tools {
    pub target: &'static str,
    /// The target with `_` for `-`, as variable names spell it.
    underscored: &'static str,
    /// `TARGET_` when cross-compiling, else `HOST_`.
    kind: &'static str,
    pub msvc: bool,
}

impl Tools {
    /// As cargo sets them for this build script.
    pub fn from_cargo() -> Result<Tools, &'static str> {
        let target = match required("TARGET") {
            Ok(target) => target,
            Err(e) => return Err(e),
        };
        // A proc-macro is built for the host even when cross-compiling, so
        // the two are the same here; the lookups still honour both forms.
        let host = match required("HOST") {
            Ok(host) => host,
            Err(e) => return Err(e),
        };
        let kind = if host == target { "HOST_" } else { "TARGET_" };
        let mut underscored = String::new();
        replaced(&mut underscored, target, b'-', '_');
        let msvc = find(target, "-msvc").is_some();
        Ok(Tools {
            target,
            underscored: leak(underscored),
            kind,
            msvc,
        })
    }

    /// `NAME_<target>`, `NAME_<target_with_underscores>`, `TARGET_NAME` when
    /// cross-compiling or `HOST_NAME` otherwise, then `NAME`: the first set,
    /// passing over empty ones when `skip_empty` (as the usual build helpers
    /// do). Asks cargo to rerun when any of them changes.
    pub fn lookup(&self, name: &str, skip_empty: bool) -> Option<(&'static str, &'static str)> {
        let mut form: usize = 0;
        while form < 4 {
            let key = match form {
                0 => cat(&[name, "_", self.target]),
                1 => cat(&[name, "_", self.underscored]),
                2 => cat(&[self.kind, name]),
                _ => cat(&[name]),
            };
            cargo("rerun-if-env-changed", key);
            if let Some(value) = var(key) {
                // Empty: nothing but whitespace.
                let bytes = value.as_bytes();
                let mut i: usize = 0;
                while i < bytes.len() && bytes[i].is_ascii_whitespace() {
                    i += 1;
                }
                if !skip_empty || i < bytes.len() {
                    return Some((key, value));
                }
            }
            form += 1;
        }
        None
    }
}

/// Tells rustc to link the static library `library` in `dir` and the C++
/// runtime.
pub fn link(tools: &Tools, dir: &str, library: &str) {
    cargo("rustc-link-search", cat(&["native=", dir]));
    cargo("rustc-link-lib", cat(&["static=", library]));
    let runtime = match tools.lookup("CXXSTDLIB", false) {
        Some((_, chosen)) => chosen,
        None => match cxx::runtime(tools.target) {
            Some(runtime) => runtime,
            None => "",
        },
    };
    if !runtime.is_empty() {
        cargo("rustc-link-lib", cat(&["dylib=", runtime]));
    }
}

/// The file name of the static library `library`.
pub fn library_name(library: &str, msvc: bool) -> &'static str {
    if msvc {
        cat(&[library, ".lib"])
    } else {
        cat(&["lib", library, ".a"])
    }
}

/// The core's flags: its language mode, the build's flags and its include
/// folders under `root`.
pub fn core_flags(root: &str, msvc: bool) -> List<&'static str> {
    let mut flags = list();
    let language = cxx::language_flags(msvc);
    let mut i: usize = 0;
    while i < language.len() {
        add(&mut flags, language[i]);
        i += 1;
    }
    build_flags(msvc, &mut flags);
    flags.push(include(msvc, cat(&[root, "/core/include"])));
    flags.push(include(msvc, cat(&[root, "/core/src"])));
    flags
}

/// The flag that adds `dir` to the include path.
pub fn include(msvc: bool, dir: &str) -> &'static str {
    cat(&[if msvc { "/I" } else { "-I" }, dir])
}

/// Whether cargo's profile asks for debug info.
pub fn debug() -> bool {
    !matches!(cargo_var("DEBUG"), "" | "0" | "false" | "none")
}

/// The flags every unit gets beside its language mode: optimisation, debug
/// info, sections, position independence and MSVC's runtime.
pub fn build_flags(msvc: bool, flags: &mut Vec<&'static str>) {
    // The core runs inside every compile of the user's crates, and cargo's
    // default for build dependencies is opt-level 0 even in release builds:
    // following that would leave it unoptimised everywhere. GCC's -Og keeps
    // the inlining of the core's small containers: the core runs about a
    // quarter longer than at -O1 (at -O0, two to three times as long), and
    // compiles in 0.7 of -O1's time, close to -O0's 0.55, which every clean
    // build pays: on two cores, 0.3 s of it. Clang reads -Og as -O1.
    let level = cargo_var("OPT_LEVEL");
    let size = level == "s" || level == "z";
    let debug = debug();
    let opt = if msvc {
        let features = cat(&[",", cargo_var("CARGO_CFG_TARGET_FEATURE"), ","]);
        add(flags, "/nologo");
        add(
            flags,
            if find(features, ",crt-static,").is_some() {
                "/MT"
            } else {
                "/MD"
            },
        );
        if debug {
            add(flags, "/Z7");
        }
        if size {
            "/O1"
        } else {
            "/O2"
        }
    } else {
        // Sections per function let the linker drop what the plug-in never
        // calls.
        add(flags, "-ffunction-sections");
        add(flags, "-fdata-sections");
        // The static library ends up inside a shared object, the plug-in.
        if find(cargo_var("TARGET"), "-windows").is_none() {
            add(flags, "-fPIC");
        }
        // Line tables are enough for a backtrace through a plug-in, and cost
        // a fraction of full debug info's compile time.
        if debug {
            add(flags, "-g1");
        }
        if size {
            "-Os"
        } else if level == "3" {
            "-O2"
        } else {
            "-Og"
        }
    };
    add(flags, opt);
}

/// A compiler command: the program and the words that came with it in `CXX`
/// (a wrapper such as `ccache c++`, say), as the messages show them.
pub struct Compiler {
    words: &'static [&'static str],
    /// The words, joined by spaces.
    shown: &'static str,
    /// Where it came from: `found on the PATH` or `named by <variable>`.
    origin: &'static str,
    /// The variable to set to change this compiler.
    key: &'static str,
}

impl Compiler {
    /// `key` is the variable that named it, empty for one found on the
    /// PATH.
    fn new(value: &'static str, key: &'static str) -> Compiler {
        let mut found = list();
        words(value, &mut found);
        let mut shown = String::new();
        let mut i: usize = 0;
        while i < found.len() {
            if i > 0 {
                shown.push(' ');
            }
            shown.push_str(found[i]);
            i += 1;
        }
        let (origin, key) = if key.is_empty() {
            ("found on the PATH", "CXX")
        } else {
            (cat(&["named by ", key]), key)
        };
        Compiler {
            words: ManuallyDrop::into_inner(found).leak(),
            shown: leak(shown),
            origin,
            key,
        }
    }

    /// The command, never dropped: this process ends in a moment, and a
    /// `Command`'s drop code (a map of variables) is a good share of this
    /// file's compile time.
    fn command(&self) -> ManuallyDrop<Command> {
        let mut cmd = ManuallyDrop::new(Command::new(self.words[0]));
        add_args(&mut cmd, &self.words[1..]);
        cmd
    }

    fn cannot_run(&self, e: io::Error) -> &'static str {
        let e = leak(e.to_string());
        cat(&[
            "cannot run the C++ compiler `",
            self.shown,
            "` ",
            self.origin,
            ": ",
            e,
            "; set ",
            self.key,
        ])
    }

    /// Compiles the probe with `flags`, checking its syntax only (which also
    /// keeps it out of wrappers' caches and timing logs that look for `-c`).
    fn probe(&self, flags: &[&str], source: &str, msvc: bool) -> io::Result<Output> {
        let mut cmd = self.command();
        add_args(&mut cmd, flags);
        cmd.arg(if msvc { "/Zs" } else { "-fsyntax-only" });
        cmd.arg(source).stdin(Stdio::null()).output()
    }
}

/// What a tool printed: `heading` and its output and errors, or nothing.
fn printed(out: &Output, heading: &str) -> &'static str {
    let mut said = String::new();
    if !out.stdout.is_empty() || !out.stderr.is_empty() {
        said.push_str(heading);
    }
    said.push_str(&String::from_utf8_lossy(&out.stdout));
    said.push_str(&String::from_utf8_lossy(&out.stderr));
    leak(said)
}

/// A unit's flags: the build's own, then the user's `CXXFLAGS` (in any of
/// its forms: the variable that was set, and its value), which can override
/// them.
pub struct Flags {
    pub list: List<&'static str>,
    pub own: usize,
    pub user: Option<(&'static str, &'static str)>,
}

impl Flags {
    pub fn new(tools: &Tools, own: List<&'static str>) -> Flags {
        let mut list = own;
        let own = list.len();
        let user = tools.lookup("CXXFLAGS", true);
        if let Some((_, value)) = user {
            words(value, &mut list);
        }
        Flags { list, own, user }
    }
}

/// The compiler named by `CXX` (in any of its forms), or the first found of
/// the usual names, once it has compiled the probe (toolchain/cxx.rs) with
/// `flags`: a unit that compiles only in the core's standard or a later one,
/// which `needed_by` needs. `without` ends the message when no compiler is
/// found: how to build without one, if there is a way.
pub fn find_compiler(
    tools: &Tools,
    flags: &Flags,
    work: &str,
    needed_by: &str,
    without: &str,
) -> Result<Compiler, &'static str> {
    let msvc = tools.msvc;
    let source = cat(&[work, "/probe.cpp"]);
    if let Err(e) = fs::write(source, cxx::probe_source()) {
        return Err(io_error("write", source, e));
    }
    let (key, value) = match tools.lookup("CXX", true) {
        Some(named) => named,
        None => ("", ""),
    };
    let named = [value];
    let names: &[&'static str] = if !key.is_empty() {
        &named
    } else if msvc {
        &["cl.exe"]
    } else {
        &["c++", "g++", "clang++"]
    };
    let mut first_failure = "";
    let mut i: usize = 0;
    while i < names.len() {
        let compiler = Compiler::new(names[i], key);
        i += 1;
        let failure = match compiler.probe(&flags.list, source, msvc) {
            Ok(out) => {
                let out = ManuallyDrop::new(out);
                if out.status.success() {
                    return Ok(compiler);
                }
                explain(&compiler, &out, flags, source, msvc, needed_by)
            }
            Err(e) => {
                if !matches!(e.kind(), io::ErrorKind::NotFound) {
                    compiler.cannot_run(e)
                } else if key.is_empty() {
                    // The usual names are tried in turn.
                    continue;
                } else {
                    cat(&[
                        "the C++ compiler `",
                        compiler.shown,
                        "` ",
                        compiler.origin,
                        " was not found; set ",
                        compiler.key,
                        " to a C++",
                        cxx::STANDARD,
                        " compiler",
                    ])
                }
            }
        };
        if first_failure.is_empty() {
            first_failure = failure;
        }
    }
    if first_failure.is_empty() {
        Err(no_compiler(msvc, without))
    } else {
        Err(first_failure)
    }
}

/// Where none of the usual names is on the PATH: what to install on the
/// usual systems, for a user of a minimal image whose `cc` is gcc without
/// its C++ front end, then `without`.
fn no_compiler(msvc: bool, without: &str) -> &'static str {
    let (tried, install) = if msvc {
        (
            "cl.exe",
            "\n  Windows: the Visual Studio Build Tools, with the \"Desktop development with \
             C++\" workload; run cargo from a Developer Command Prompt, which puts cl.exe on \
             the PATH",
        )
    } else {
        (
            "c++, g++ and clang++",
            "\n  Debian, Ubuntu: apt install g++\
             \n  Fedora, RHEL:   dnf install gcc-c++\
             \n  Alpine:         apk add g++\
             \n  Arch:           pacman -S gcc\
             \n  macOS:          xcode-select --install\
             \n  Windows:        the Visual Studio Build Tools, with the \"Desktop development \
             with C++\" workload",
        )
    };
    cat(&[
        "no C++ compiler found (tried ",
        tried,
        "); install one or set CXX to a C++",
        cxx::STANDARD,
        " compiler:",
        install,
        without,
    ])
}

/// Says why the probe failed: the standard, the user's flags or the
/// compiler itself. Probing once more without `CXXFLAGS` tells the last two
/// apart.
fn explain(
    compiler: &Compiler,
    out: &Output,
    flags: &Flags,
    source: &str,
    msvc: bool,
    needed_by: &str,
) -> &'static str {
    let said = printed(out, " It said:\n");
    let name = compiler.shown;
    let origin = compiler.origin;
    let standard = cxx::STANDARD;
    let too_old = find(said, cxx::PROBE_MARKER).is_some()
        || find(said, cxx::language_flags(msvc)[0]).is_some();
    if let Some((key, value)) = flags.user {
        let without = match compiler.probe(&flags.list[..flags.own], source, msvc) {
            Ok(out) => ManuallyDrop::new(out).status.success(),
            Err(_) => false,
        };
        if without && too_old {
            return cat(&[
                key,
                " (`",
                value,
                "`) selects a C++ standard below C++",
                standard,
                ", which ",
                needed_by,
                " needs: drop the standard flag from ",
                key,
            ]);
        }
        if without {
            return cat(&[
                "the C++ compiler `",
                name,
                "` ",
                origin,
                " rejects the flags in ",
                key,
                " (`",
                value,
                "`); fix ",
                key,
                ".",
                said,
            ]);
        }
    }
    if too_old {
        return cat(&[
            "the C++ compiler `",
            name,
            "` ",
            origin,
            " does not support C++",
            standard,
            ", which ",
            needed_by,
            " needs; set ",
            compiler.key,
            " to a newer compiler.",
            said,
        ]);
    }
    let status = leak(out.status.to_string());
    cat(&[
        "the C++ compiler `",
        name,
        "` ",
        origin,
        " ran but failed (",
        status,
        ") on a trivial source; set ",
        compiler.key,
        " to a working C++",
        standard,
        " compiler.",
        said,
    ])
}

fn spawn(cmd: &mut Command, log: &str) -> io::Result<Child> {
    // Held undropped until the command takes it: a `File`'s drop brings
    // std's checks of the descriptor, formatting and all, to compile.
    let file = match File::create(log) {
        Ok(file) => ManuallyDrop::new(file),
        Err(e) => return Err(e),
    };
    let out = match file.try_clone() {
        Ok(out) => ManuallyDrop::new(out),
        Err(e) => return Err(e),
    };
    cmd.stdin(Stdio::null())
        .stdout(ManuallyDrop::into_inner(out))
        .stderr(ManuallyDrop::into_inner(file))
        .spawn()
}

/// The number of compiles to run at once: cargo's job count, 1 when it is
/// not a number.
pub fn jobs() -> usize {
    let digits = cargo_var("NUM_JOBS").as_bytes();
    let mut jobs: usize = 0;
    let mut i: usize = 0;
    while i < digits.len() {
        if !digits[i].is_ascii_digit() || jobs > 10_000 {
            return 1;
        }
        jobs = jobs * 10 + (digits[i] - b'0') as usize;
        i += 1;
    }
    if digits.is_empty() {
        1
    } else {
        jobs
    }
}

/// A unit to compile: the text of a file that includes its sources, and
/// its flags.
pub struct Unit<'a> {
    pub text: &'static str,
    pub flags: &'a [&'static str],
}

/// A unit's text: `heading`, then an `#include` of each of `sources`.
pub fn unit_text(heading: &str, sources: &[&str]) -> &'static str {
    let mut text = String::from(heading);
    let mut i: usize = 0;
    while i < sources.len() {
        text.push_str("#include \"");
        replaced(&mut text, sources[i], b'\\', '/');
        text.push_str("\"\n");
        i += 1;
    }
    leak(text)
}

/// Writes each unit to `work/unit<N>.cpp` and compiles them all at once,
/// each compiler writing to a log of its own (`work/unit<N>.log`); returns
/// the objects, in the units' order. `what` names what failed to compile.
pub fn compile(
    compiler: &Compiler,
    units: &[Unit],
    work: &str,
    what: &str,
    msvc: bool,
) -> Result<List<&'static str>, &'static str> {
    let mut objects = list();
    // Never dropped, as with `Command`: exiting reaps them. Each one on its
    // own as well, or the list's growth would bring a child's drop.
    let mut running: List<ManuallyDrop<Child>> = list();
    let mut index: usize = 0;
    while index < units.len() {
        let stem = cat(&[work, "/unit", decimal(index)]);
        let unit = cat(&[stem, ".cpp"]);
        let this = &units[index];
        if let Err(e) = write_unit(unit, this.text) {
            return Err(e);
        }
        let object = cat(&[stem, if msvc { ".obj" } else { ".o" }]);
        let mut cmd = compiler.command();
        add_args(&mut cmd, this.flags);
        if msvc {
            cmd.arg("/c").arg(unit).arg(cat(&["/Fo", object]));
        } else {
            cmd.arg("-c").arg(unit).arg("-o").arg(object);
        }
        objects.push(object);
        // Each unit writes to a file of its own rather than a pipe: with all
        // of them running at once, a full pipe would stall one compiler while
        // this waits on another.
        match spawn(&mut cmd, cat(&[stem, ".log"])) {
            Ok(child) => {
                // Wrapped before the list is reached through its `DerefMut`,
                // a call during which the child would otherwise need a drop.
                let child = ManuallyDrop::new(child);
                running.push(child);
            }
            Err(e) => return Err(compiler.cannot_run(e)),
        }
        index += 1;
    }
    let mut failures = String::new();
    let mut index: usize = 0;
    while index < running.len() {
        let ok = match running[index].wait() {
            Ok(status) => status.success(),
            Err(e) => return Err(compiler.cannot_run(e)),
        };
        if !ok {
            let log = cat(&[work, "/unit", decimal(index), ".log"]);
            let said = match fs::read_to_string(log) {
                Ok(said) => leak(said),
                Err(_) => "",
            };
            failures.push_str(cat(&["compiling ", what, " failed:\n", said]));
        }
        index += 1;
    }
    if failures.is_empty() {
        Ok(objects)
    } else {
        Err(leak(failures))
    }
}

/// Compiles the units (see `compile`) into the static library `library` in
/// `out_dir`, and links it with the C++ runtime.
pub fn build_library(
    tools: &Tools,
    compiler: &Compiler,
    units: &[Unit],
    work: &str,
    what: &str,
    out_dir: &str,
    library: &str,
) -> Result<(), &'static str> {
    let objects = match compile(compiler, units, work, what, tools.msvc) {
        Ok(objects) => objects,
        Err(e) => return Err(e),
    };
    let file = cat(&[out_dir, "/", library_name(library, tools.msvc)]);
    if let Err(e) = archive(tools, file, &objects) {
        return Err(e);
    }
    link(tools, out_dir, library);
    Ok(())
}

/// Writes `text` to `unit`, unless it is already there (which keeps its
/// timestamp for the compiler's own caches).
fn write_unit(unit: &str, text: &str) -> Result<(), &'static str> {
    if let Ok(old) = fs::read_to_string(unit) {
        if ManuallyDrop::new(old).as_str() == text {
            return Ok(());
        }
    }
    match fs::write(unit, text) {
        Ok(()) => Ok(()),
        Err(e) => Err(io_error("write", unit, e)),
    }
}

fn archive(tools: &Tools, library: &str, objects: &[&str]) -> Result<(), &'static str> {
    // `ar` adds to an existing archive; start afresh so removed sources go.
    if fs::metadata(library).is_ok() {
        if let Err(e) = fs::remove_file(library) {
            return Err(io_error("remove", library, e));
        }
    }
    let archiver = match tools.lookup("AR", true) {
        Some((key, value)) => Compiler::new(value, key),
        None => Compiler::new(if tools.msvc { "lib.exe" } else { "ar" }, ""),
    };
    let mut cmd = archiver.command();
    if tools.msvc {
        cmd.arg("/nologo").arg(cat(&["/OUT:", library]));
    } else {
        cmd.arg("crs").arg(library);
    }
    add_args(&mut cmd, objects);
    match cmd.stdin(Stdio::null()).output() {
        Ok(out) => {
            let out = ManuallyDrop::new(out);
            if out.status.success() {
                Ok(())
            } else {
                Err(cat(&[
                    "archiving ",
                    library,
                    " failed:\n",
                    printed(&out, ""),
                ]))
            }
        }
        Err(e) => {
            let e = leak(e.to_string());
            Err(cat(&[
                "cannot run the archiver `",
                archiver.shown,
                "`: ",
                e,
                "; set AR",
            ]))
        }
    }
}
