//! Compiles the C++ core into a static library and links it, with the C++
//! runtime, into the plug-in. Only `std` is available here, so this does by
//! hand the little that a build-helper crate would do.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Stdio};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

const LIBRARY: &str = "quarn_repr_core";

fn main() {
    if let Err(message) = run() {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

fn run() -> Result<(), String> {
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=core/src");
    println!("cargo:rerun-if-changed=core/include");

    let root = PathBuf::from(required("CARGO_MANIFEST_DIR")?);
    let out_dir = PathBuf::from(required("OUT_DIR")?);
    // A proc-macro crate is built for the host even when cross-compiling, so
    // the two are the same here; the lookups below still honour both forms.
    let target = required("TARGET")?;
    let host = required("HOST")?;
    let msvc = cargo_var("CARGO_CFG_TARGET_ENV").as_deref() == Some("msvc");
    let tools = Tools {
        target: &target,
        host: &host,
    };

    let src = root.join("core").join("src");
    let units = sources(&src)?;
    if units.is_empty() {
        return Err(format!("no C++ sources found under {}", src.display()));
    }

    let compiler = if msvc {
        msvc_compiler(&tools)
    } else {
        gnu_compiler(&tools)?
    };
    let flags = compile_flags(&tools, &root, msvc);
    let obj_ext = if msvc { "obj" } else { "o" };
    let workers = workers();
    let jobs: Vec<Job> = group_units(&src, &units, workers)?
        .iter()
        .enumerate()
        .map(|(i, group)| unity_job(&out_dir, i, group, obj_ext))
        .collect::<Result<_, _>>()?;
    compile_all(&compiler, &flags, &jobs, workers, msvc)?;

    let objects: Vec<&Path> = jobs.iter().map(|j| j.object.as_path()).collect();
    archive(&tools, &out_dir, &objects, msvc)?;

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    if let Some(runtime) = cxx_runtime(msvc) {
        println!("cargo:rustc-link-lib=dylib={runtime}");
    }
    Ok(())
}

/// Reads a variable that the user may set, and asks cargo to rerun when it
/// changes.
fn var(name: &str) -> Option<String> {
    println!("cargo:rerun-if-env-changed={name}");
    env::var(name).ok()
}

/// Reads a variable that cargo sets for this script. Not tracked: cargo
/// reruns the script itself when these change, and a variable of the same
/// name in the user's shell means nothing here.
fn cargo_var(name: &str) -> Option<String> {
    env::var(name).ok()
}

fn required(name: &str) -> Result<String, String> {
    cargo_var(name).ok_or_else(|| format!("cargo did not set {name}"))
}

struct Tools<'a> {
    target: &'a str,
    host: &'a str,
}

impl Tools<'_> {
    /// `NAME_<target>`, `NAME_<target_with_underscores>`, `TARGET_NAME` when
    /// cross-compiling or `HOST_NAME` otherwise, then `NAME`: the first set.
    fn lookup(&self, name: &str) -> Option<(String, String)> {
        let kind = if self.host == self.target {
            "HOST"
        } else {
            "TARGET"
        };
        [
            format!("{name}_{}", self.target),
            format!("{name}_{}", self.target.replace('-', "_")),
            format!("{kind}_{name}"),
            name.to_string(),
        ]
        .into_iter()
        .find_map(|key| var(&key).map(|value| (key, value)))
    }
}

/// Every `.cpp` under `src`, as paths relative to it, sorted so that the
/// archive is the same from build to build.
fn sources(src: &Path) -> Result<Vec<PathBuf>, String> {
    let mut found = Vec::new();
    let mut pending = vec![src.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries =
            fs::read_dir(&dir).map_err(|e| format!("cannot read {}: {e}", dir.display()))?;
        for entry in entries {
            let path = entry
                .map_err(|e| format!("cannot read {}: {e}", dir.display()))?
                .path();
            if path.is_dir() {
                pending.push(path);
            } else if path.extension().is_some_and(|ext| ext == "cpp") {
                let rel = path
                    .strip_prefix(src)
                    .map_err(|e| e.to_string())?
                    .to_path_buf();
                found.push(rel);
            }
        }
    }
    found.sort();
    Ok(found)
}

/// A compiler command: the program and the words that came with it in `CXX`
/// (a wrapper such as `ccache c++`, say).
struct Compiler {
    program: String,
    args: Vec<String>,
}

impl Compiler {
    fn parse(value: &str) -> Option<Compiler> {
        let mut words = value.split_whitespace().map(str::to_string);
        let program = words.next()?;
        Some(Compiler {
            program,
            args: words.collect(),
        })
    }

    fn command(&self) -> Command {
        let mut cmd = Command::new(&self.program);
        cmd.args(&self.args);
        cmd
    }

    fn works(&self) -> bool {
        self.command()
            .arg("--version")
            .stdin(Stdio::null())
            .stdout(Stdio::null())
            .stderr(Stdio::null())
            .status()
            .is_ok_and(|s| s.success())
    }
}

fn gnu_compiler(tools: &Tools) -> Result<Compiler, String> {
    if let Some((key, value)) = tools.lookup("CXX") {
        return match Compiler::parse(&value) {
            Some(c) if c.works() => Ok(c),
            _ => Err(format!(
                "the C++ compiler `{value}` named by {key} does not run; set {key} to a working \
                 C++20 compiler"
            )),
        };
    }
    ["c++", "g++", "clang++"]
        .into_iter()
        .filter_map(Compiler::parse)
        .find(Compiler::works)
        .ok_or_else(|| {
            "no C++ compiler found (tried c++, g++ and clang++); install one or set CXX to a \
             C++20 compiler"
                .to_string()
        })
}

/// `cl.exe` has no `--version` to probe with; a missing compiler shows up at
/// the first compile, with the same advice.
fn msvc_compiler(tools: &Tools) -> Compiler {
    tools
        .lookup("CXX")
        .and_then(|(_, value)| Compiler::parse(&value))
        .unwrap_or(Compiler {
            program: "cl.exe".to_string(),
            args: Vec::new(),
        })
}

fn compile_flags(tools: &Tools, root: &Path, msvc: bool) -> Vec<String> {
    // The core runs inside every compile of the user's crates, and cargo's
    // default for build dependencies is opt-level 0 even in release builds:
    // following that would leave it unoptimised everywhere. -O1 runs the
    // core as fast as -O2 does (its time goes to memory, not to arithmetic)
    // and compiles in two thirds of the time, which every clean build pays.
    let size = matches!(cargo_var("OPT_LEVEL").as_deref(), Some("s" | "z"));
    let opt = match cargo_var("OPT_LEVEL").as_deref() {
        Some("3") => "-O2",
        _ if size => "-Os",
        _ => "-O1",
    };
    let debug =
        cargo_var("DEBUG").is_some_and(|v| !matches!(v.as_str(), "" | "0" | "false" | "none"));
    let include = [
        root.join("core").join("include"),
        root.join("core").join("src"),
    ];
    let mut flags: Vec<String> = Vec::new();
    if msvc {
        let crt_static = cargo_var("CARGO_CFG_TARGET_FEATURE")
            .is_some_and(|f| f.split(',').any(|feature| feature == "crt-static"));
        let opt = if size { "/O1" } else { "/O2" };
        flags.extend(["/nologo", "/std:c++20", "/EHsc", opt].map(String::from));
        flags.push(if crt_static { "/MT" } else { "/MD" }.to_string());
        if debug {
            flags.push("/Z7".to_string());
        }
        flags.extend(include.iter().map(|dir| format!("/I{}", dir.display())));
    } else {
        // Sections per function let the linker drop what the plug-in never
        // calls.
        flags.extend(
            ["-std=c++20", opt, "-ffunction-sections", "-fdata-sections"].map(String::from),
        );
        // The static library ends up inside a shared object, the plug-in.
        if cargo_var("CARGO_CFG_TARGET_OS").as_deref() != Some("windows") {
            flags.push("-fPIC".to_string());
        }
        // Line tables are enough for a backtrace through a plug-in, and cost
        // a fraction of full debug info's compile time.
        if debug {
            flags.push("-g1".to_string());
        }
        flags.extend(include.iter().map(|dir| format!("-I{}", dir.display())));
    }
    // Last, so that they can override the defaults.
    if let Some((_, value)) = tools.lookup("CXXFLAGS") {
        flags.extend(value.split_whitespace().map(str::to_string));
    }
    flags
}

struct Job {
    source: PathBuf,
    object: PathBuf,
}

/// Parsing the standard headers costs each translation unit about half a
/// second, more than most of the core's files take to compile; so the
/// sources are compiled as a few unity units of about this many bytes each,
/// no more of them than there are jobs to run them in parallel.
const UNIT_BYTES: u64 = 16 * 1024;

fn workers() -> usize {
    cargo_var("NUM_JOBS")
        .and_then(|n| n.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .max(1)
}

/// Deals the sources, largest first, into the lightest of `count` groups.
fn group_units(src: &Path, units: &[PathBuf], workers: usize) -> Result<Vec<Vec<PathBuf>>, String> {
    let mut sized = Vec::with_capacity(units.len());
    for rel in units {
        let path = src.join(rel);
        let len = fs::metadata(&path)
            .map_err(|e| format!("cannot read {}: {e}", path.display()))?
            .len();
        sized.push((len, path));
    }
    let total: u64 = sized.iter().map(|(len, _)| len).sum();
    let wanted = usize::try_from((total + UNIT_BYTES - 1) / UNIT_BYTES).unwrap_or(usize::MAX);
    let count = wanted.clamp(1, workers.min(units.len()).max(1));
    sized.sort_by(|a, b| b.0.cmp(&a.0).then_with(|| a.1.cmp(&b.1)));
    let mut groups: Vec<(u64, Vec<PathBuf>)> = vec![(0, Vec::new()); count];
    for (len, path) in sized {
        let lightest = groups
            .iter_mut()
            .min_by_key(|(bytes, _)| *bytes)
            .ok_or("no unit to compile into")?;
        lightest.0 += len;
        lightest.1.push(path);
    }
    Ok(groups
        .into_iter()
        .map(|(_, mut paths)| {
            paths.sort();
            paths
        })
        .collect())
}

/// Writes a unit that includes the group's sources, unless it is already
/// there with the same content (which keeps its timestamp for the compiler's
/// own caches).
fn unity_job(
    out_dir: &Path,
    index: usize,
    group: &[PathBuf],
    obj_ext: &str,
) -> Result<Job, String> {
    let dir = out_dir.join("core");
    fs::create_dir_all(&dir).map_err(|e| format!("cannot create {}: {e}", dir.display()))?;
    let mut text = String::from("// Generated by build.rs: one unit of the C++ core.\n");
    for path in group {
        let shown = path.display().to_string().replace('\\', "/");
        text.push_str(&format!("#include \"{shown}\"\n"));
    }
    let source = dir.join(format!("unit{index}.cpp"));
    if fs::read_to_string(&source).ok().as_deref() != Some(text.as_str()) {
        fs::write(&source, text).map_err(|e| format!("cannot write {}: {e}", source.display()))?;
    }
    Ok(Job {
        object: source.with_extension(obj_ext),
        source,
    })
}

fn compile_all(
    compiler: &Compiler,
    flags: &[String],
    jobs: &[Job],
    workers: usize,
    msvc: bool,
) -> Result<(), String> {
    let workers = workers.clamp(1, jobs.len().max(1));
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| {
                while let Some(job) = jobs.get(next.fetch_add(1, Ordering::Relaxed)) {
                    if let Err(failure) = compile(compiler, flags, job, msvc) {
                        failures
                            .lock()
                            .unwrap_or_else(|e| e.into_inner())
                            .push(failure);
                    }
                }
            });
        }
    });
    let failures = failures.into_inner().unwrap_or_else(|e| e.into_inner());
    if failures.is_empty() {
        Ok(())
    } else {
        Err(failures.join("\n"))
    }
}

fn compile(compiler: &Compiler, flags: &[String], job: &Job, msvc: bool) -> Result<(), String> {
    if let Some(dir) = job.object.parent() {
        fs::create_dir_all(dir).map_err(|e| format!("cannot create {}: {e}", dir.display()))?;
    }
    let mut cmd = compiler.command();
    cmd.args(flags);
    if msvc {
        cmd.arg("/c")
            .arg(&job.source)
            .arg(format!("/Fo{}", job.object.display()));
    } else {
        cmd.arg("-c").arg(&job.source).arg("-o").arg(&job.object);
    }
    let output = cmd.stdin(Stdio::null()).output().map_err(|e| {
        format!(
            "cannot run the C++ compiler `{}`: {e}; set CXX to a working one",
            compiler.program
        )
    })?;
    if output.status.success() {
        return Ok(());
    }
    Err(format!(
        "compiling {} failed ({:?}):\n{}{}",
        job.source.display(),
        cmd,
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    ))
}

fn archive(tools: &Tools, out_dir: &Path, objects: &[&Path], msvc: bool) -> Result<(), String> {
    let (name, default) = if msvc {
        (format!("{LIBRARY}.lib"), "lib.exe")
    } else {
        (format!("lib{LIBRARY}.a"), "ar")
    };
    let library = out_dir.join(name);
    // `ar` adds to an existing archive; start afresh so removed sources go.
    if library.exists() {
        fs::remove_file(&library)
            .map_err(|e| format!("cannot remove {}: {e}", library.display()))?;
    }
    let value = tools.lookup("AR").map(|(_, v)| v);
    let archiver = value
        .as_deref()
        .and_then(Compiler::parse)
        .unwrap_or(Compiler {
            program: default.to_string(),
            args: Vec::new(),
        });
    let mut cmd = archiver.command();
    if msvc {
        cmd.arg("/nologo")
            .arg(format!("/OUT:{}", library.display()));
    } else {
        cmd.arg("crs").arg(&library);
    }
    cmd.args(objects);
    let output = cmd.stdin(Stdio::null()).output().map_err(|e| {
        format!(
            "cannot run the archiver `{}`: {e}; set AR",
            archiver.program
        )
    })?;
    if output.status.success() {
        return Ok(());
    }
    Err(format!(
        "archiving {} failed:\n{}{}",
        library.display(),
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    ))
}

/// The C++ runtime to link: `CXXSTDLIB` when set (empty for none), else the
/// system compiler's own: libc++ on Apple and the BSDs, libc++_shared on
/// Android, libstdc++ elsewhere, and nothing for MSVC, whose compiler names
/// its runtime in the objects.
fn cxx_runtime(msvc: bool) -> Option<String> {
    if let Some(chosen) = var("CXXSTDLIB") {
        return (!chosen.is_empty()).then_some(chosen);
    }
    if msvc {
        return None;
    }
    let os = cargo_var("CARGO_CFG_TARGET_OS").unwrap_or_default();
    let vendor = cargo_var("CARGO_CFG_TARGET_VENDOR").unwrap_or_default();
    Some(
        if vendor == "apple" || matches!(os.as_str(), "freebsd" | "openbsd") {
            "c++"
        } else if os == "android" {
            "c++_shared"
        } else {
            "stdc++"
        }
        .to_string(),
    )
}
