// The C++ build that the plug-in's build script (build.rs) and the tool's
// (tools/expand/build.rs) share: the variables that name the tools, the
// compiler's detection and the probe that tells its faults apart, the flags,
// units compiled side by side, the archive and the link. Plain code, as in
// build.rs: every generic instance here is compile time of each clean build.

use crate::cxx;
use crate::text::{cat, find, io_error};
use std::env;
use std::fs::{self, File};
use std::io;
use std::mem::ManuallyDrop;
use std::process::{Child, Command, Output, Stdio};

pub fn cargo(key: &str, value: &str) {
    println!("cargo:{key}={value}");
}

/// Ends a build script: on an error, its message and a failure.
pub fn finish(result: Result<(), String>) {
    if let Err(message) = result {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

/// Reads a variable that cargo sets for this script. Not tracked: cargo
/// reruns the script itself when these change.
pub fn required(name: &str) -> Result<String, String> {
    match env::var(name) {
        Ok(value) => Ok(value),
        Err(_) => Err(cat(&["cargo did not set ", name])),
    }
}

pub fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_default()
}

/// Splits on ASCII whitespace, the way a shell does without quotes.
pub fn words(value: &str, into: &mut Vec<String>) {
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

pub fn add_args(cmd: &mut Command, args: &[String]) {
    for arg in args {
        cmd.arg(arg);
    }
}

/// The target, the host, and whether the target's compiler is MSVC's.
pub struct Tools {
    pub target: String,
    pub host: String,
    pub msvc: bool,
}

impl Tools {
    /// As cargo sets them for this build script.
    pub fn from_cargo() -> Result<Tools, String> {
        let target = required("TARGET")?;
        let host = required("HOST")?;
        let msvc = find(&target, "-msvc").is_some();
        Ok(Tools { target, host, msvc })
    }

    /// `NAME_<target>`, `NAME_<target_with_underscores>`, `TARGET_NAME` when
    /// cross-compiling or `HOST_NAME` otherwise, then `NAME`: the first set,
    /// passing over empty ones when `skip_empty` (as the usual build helpers
    /// do). Asks cargo to rerun when any of them changes.
    pub fn lookup(&self, name: &str, skip_empty: bool) -> Option<(String, String)> {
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
            cat(&[name, "_", &self.target]),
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

/// Tells rustc to link the static library `library` in `dir` and the C++
/// runtime.
pub fn link(tools: &Tools, dir: &str, library: &str) {
    cargo("rustc-link-search", &cat(&["native=", dir]));
    cargo("rustc-link-lib", &cat(&["static=", library]));
    let runtime = match tools.lookup("CXXSTDLIB", false) {
        Some((_, chosen)) => chosen,
        None => cxx::runtime(&tools.target).unwrap_or_default().to_string(),
    };
    if !runtime.is_empty() {
        cargo("rustc-link-lib", &cat(&["dylib=", &runtime]));
    }
}

/// The file name of the static library `library`.
pub fn library_name(library: &str, msvc: bool) -> String {
    if msvc {
        cat(&[library, ".lib"])
    } else {
        cat(&["lib", library, ".a"])
    }
}

/// The core's flags: its language mode, the build's flags and its include
/// folders under `root`.
pub fn core_flags(root: &str, msvc: bool) -> Vec<String> {
    let mut flags = Vec::new();
    for flag in cxx::language_flags(msvc) {
        flags.push(flag.to_string());
    }
    build_flags(msvc, &mut flags);
    flags.push(include(msvc, &cat(&[root, "/core/include"])));
    flags.push(include(msvc, &cat(&[root, "/core/src"])));
    flags
}

/// The flag that adds `dir` to the include path.
pub fn include(msvc: bool, dir: &str) -> String {
    cat(&[if msvc { "/I" } else { "-I" }, dir])
}

/// Whether cargo's profile asks for debug info.
pub fn debug() -> bool {
    !matches!(cargo_var("DEBUG").as_str(), "" | "0" | "false" | "none")
}

/// The flags every unit gets beside its language mode: optimisation, debug
/// info, sections, position independence and MSVC's runtime.
pub fn build_flags(msvc: bool, flags: &mut Vec<String>) {
    // The core runs inside every compile of the user's crates, and cargo's
    // default for build dependencies is opt-level 0 even in release builds:
    // following that would leave it unoptimised everywhere. -O1 runs the
    // core as fast as -O2 does (its time goes to memory, not to arithmetic)
    // and compiles in two thirds of the time, which every clean build pays.
    let level = cargo_var("OPT_LEVEL");
    let size = level == "s" || level == "z";
    let debug = debug();
    let opt = if msvc {
        let features = cat(&[",", &cargo_var("CARGO_CFG_TARGET_FEATURE"), ","]);
        let crt_static = find(&features, ",crt-static,").is_some();
        flags.push("/nologo".to_string());
        flags.push(if crt_static { "/MT" } else { "/MD" }.to_string());
        if debug {
            flags.push("/Z7".to_string());
        }
        if size {
            "/O1"
        } else {
            "/O2"
        }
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
        if size {
            "-Os"
        } else if level == "3" {
            "-O2"
        } else {
            "-O1"
        }
    };
    flags.push(opt.to_string());
}

/// A compiler command: the program and the words that came with it in `CXX`
/// (a wrapper such as `ccache c++`, say), and the variable that named it
/// (empty for one found on the PATH).
pub struct Compiler {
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

/// What the compiler must build before anything else: a unit that compiles
/// only in `standard` or a later one, whose `#error` says `marker`, for
/// `needed_by`; `std_flag` selects the standard (a compiler below it may
/// reject the flag itself).
pub struct Probe<'a> {
    pub source: &'a str,
    pub marker: &'a str,
    pub standard: &'a str,
    pub std_flag: &'a str,
    pub needed_by: &'a str,
}

/// The core's probe (toolchain/cxx.rs).
pub fn core_probe(msvc: bool) -> Probe<'static> {
    Probe {
        source: cxx::probe_source(),
        marker: cxx::PROBE_MARKER,
        standard: cxx::STANDARD,
        std_flag: cxx::language_flags(msvc)[0],
        needed_by: "the core",
    }
}

/// A unit's flags: the build's own, then the user's `CXXFLAGS` (in any of
/// its forms: the variable that was set, and its value), which can override
/// them.
pub struct Flags {
    pub list: Vec<String>,
    pub own: usize,
    pub user: Option<(String, String)>,
}

impl Flags {
    pub fn new(tools: &Tools, own: Vec<String>) -> Flags {
        let mut list = own;
        let own = list.len();
        let user = tools.lookup("CXXFLAGS", true);
        if let Some((_, value)) = &user {
            words(value, &mut list);
        }
        Flags { list, own, user }
    }
}

/// The compiler named by `CXX` (in any of its forms), or the first found of
/// the usual names, once it has compiled the probe with `flags`. `without`
/// ends the message when no compiler is found: how to build without one, if
/// there is a way.
pub fn find_compiler(
    tools: &Tools,
    probe: &Probe,
    flags: &Flags,
    work: &str,
    msvc: bool,
    without: &str,
) -> Result<Compiler, String> {
    let source = cat(&[work, "/probe.cpp"]);
    if let Err(e) = fs::write(&source, probe.source) {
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
        let failure = match compiler.probe(&flags.list, &source, msvc) {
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
                probe.standard,
                " compiler",
            ]),
            Err(e) => compiler.cannot_run(&e),
            Ok(out) => explain(&compiler, &out, probe, flags, &source, msvc),
        };
        if first_failure.is_none() {
            first_failure = Some(failure);
        }
    }
    match first_failure {
        Some(failure) => Err(failure),
        None => Err(no_compiler(probe.standard, msvc, without)),
    }
}

/// Where none of the usual names is on the PATH: what to install on the
/// usual systems, for a user of a minimal image whose `cc` is gcc without
/// its C++ front end, then `without`.
fn no_compiler(standard: &str, msvc: bool, without: &str) -> String {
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
        standard,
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
    probe: &Probe,
    flags: &Flags,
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
    let standard = probe.standard;
    let too_old = find(&said, probe.marker).is_some() || find(&said, probe.std_flag).is_some();
    if let Some((key, value)) = &flags.user {
        let without = match compiler.probe(&flags.list[..flags.own], source, msvc) {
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
                ", which ",
                probe.needed_by,
                " needs: drop the standard flag from ",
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
            ", which ",
            probe.needed_by,
            " needs; set ",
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
pub fn jobs() -> usize {
    cargo_var("NUM_JOBS").parse().unwrap_or(1)
}

/// A unit to compile: the text of a file that includes its sources, and
/// its flags.
pub struct Unit<'a> {
    pub text: String,
    pub flags: &'a [String],
}

/// A unit's text: `heading`, then an `#include` of each of `sources`.
pub fn unit_text(heading: &str, sources: &[String]) -> String {
    let mut text = String::from(heading);
    for path in sources {
        text.push_str("#include \"");
        for c in path.chars() {
            text.push(if c == '\\' { '/' } else { c });
        }
        text.push_str("\"\n");
    }
    text
}

/// Writes each unit to `work/unit<N>.cpp` and compiles them all at once,
/// each compiler writing to a log of its own; returns the objects, in the
/// units' order. `what` names what failed to compile.
pub fn compile(
    compiler: &Compiler,
    units: &[Unit],
    work: &str,
    what: &str,
    msvc: bool,
) -> Result<Vec<String>, String> {
    let mut objects = Vec::new();
    // Never dropped, as with `Command`: exiting reaps them.
    let mut running: Vec<ManuallyDrop<Child>> = Vec::new();
    let mut logs = Vec::new();
    let mut index = 0;
    while index < units.len() {
        let stem = cat(&[work, "/unit", &index.to_string()]);
        let unit = cat(&[&stem, ".cpp"]);
        write_unit(&unit, &units[index].text)?;
        let object = cat(&[&stem, if msvc { ".obj" } else { ".o" }]);
        let mut cmd = compiler.command();
        add_args(&mut cmd, units[index].flags);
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
            failures.push_str(&cat(&["compiling ", what, " failed:\n", &said]));
        }
    }
    if failures.is_empty() {
        Ok(objects)
    } else {
        Err(failures)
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
) -> Result<(), String> {
    let objects = compile(compiler, units, work, what, tools.msvc)?;
    let file = cat(&[out_dir, "/", &library_name(library, tools.msvc)]);
    archive(tools, &file, &objects, tools.msvc)?;
    link(tools, out_dir, library);
    Ok(())
}

/// Writes `text` to `unit`, unless it is already there (which keeps its
/// timestamp for the compiler's own caches).
fn write_unit(unit: &str, text: &str) -> Result<(), String> {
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

pub fn archive(tools: &Tools, library: &str, objects: &[String], msvc: bool) -> Result<(), String> {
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
