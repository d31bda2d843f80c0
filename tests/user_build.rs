//! The derives as a user's build sees them: strict lints, `no_std`, docs,
//! names that clash with the generated code's, the build script's handling
//! of compilers, flags and wrappers, and a prebuilt core.

mod support;

#[allow(dead_code)]
#[path = "../toolchain/cxx.rs"]
mod cxx;
#[allow(dead_code)]
#[path = "../toolchain/sources.rs"]
mod sources;
#[allow(dead_code)]
#[path = "../toolchain/text.rs"]
mod text;

use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use support::{cargo, manifest_dir, output, scratch, stderr, succeed, user_crate};

/// Lays out a fixture; the crates share one target directory so that the
/// plug-in is built once for all of them.
fn user(fixture: &str) -> (PathBuf, PathBuf) {
    let dir = scratch("users").join(fixture);
    user_crate(fixture, &dir, manifest_dir());
    (dir, scratch("users").join("target"))
}

/// Every lint a careful user might deny, in a `no_std` crate that forbids
/// `unsafe`: built, linted by clippy and documented without a warning.
#[test]
fn strict_user_crate_builds_lints_and_documents_cleanly() {
    let (dir, target) = user("lints");
    let checks: [(&[&str], Option<&str>); 3] = [
        (&["build"], None),
        (&["clippy", "--", "-D", "warnings"], None),
        (&["doc", "--no-deps"], Some("-D warnings")),
    ];
    for (args, rustdocflags) in checks {
        let mut cmd = cargo(&dir, &target, args);
        if let Some(flags) = rustdocflags {
            cmd.env("RUSTDOCFLAGS", flags);
        }
        let out = succeed(cmd);
        let log = stderr(&out);
        assert!(
            !log.contains("warning"),
            "cargo {}: warnings:\n{log}",
            args.join(" ")
        );
    }
}

/// A module `discriminant` and constants `value`, `serializer`,
/// `deserializer` and `other` next to the enums, and enums named `S`, `D`
/// and `discriminant`: everything still compiles and round-trips.
#[test]
fn items_named_like_generated_locals_do_not_interfere() {
    let (dir, target) = user("clash");
    let out = succeed(cargo(&dir, &target, &["run", "--quiet"]));
    assert_eq!(String::from_utf8_lossy(&out.stdout), "clash: ok\n");
}

fn host_triple() -> String {
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let out = Command::new(rustc)
        .arg("-vV")
        .output()
        .expect("run rustc -vV");
    String::from_utf8_lossy(&out.stdout)
        .lines()
        .find_map(|line| line.strip_prefix("host: "))
        .expect("rustc -vV names the host")
        .to_string()
}

/// Every variable the build script reads for its tools, in every form, so
/// that the caller's environment does not leak into a case.
fn tool_vars(host: &str) -> Vec<String> {
    let mut names = Vec::new();
    for base in ["CXX", "CXXFLAGS", "AR", "CXXSTDLIB", "QUARN_REPR_CORE_DIR"] {
        names.push(base.to_string());
        names.push(format!("HOST_{base}"));
        names.push(format!("{base}_{host}"));
        names.push(format!("{base}_{}", host.replace('-', "_")));
    }
    names
}

/// `cargo <args>` on a fresh copy of the `levels` fixture under `name`,
/// with exactly `vars` among the tool variables.
fn levels_build(name: &str, args: &[&str], vars: &[(&str, &str)]) -> Output {
    levels_build_with(manifest_dir(), name, args, vars)
}

/// As `levels_build`, with the `quarn_repr` at `quarn_repr`.
fn levels_build_with(
    quarn_repr: &Path,
    name: &str,
    args: &[&str],
    vars: &[(&str, &str)],
) -> Output {
    let dir = scratch(name).join("levels");
    user_crate("levels", &dir, quarn_repr);
    let mut cmd = cargo(&dir, &scratch(name).join("target"), args);
    for var in tool_vars(&host_triple()) {
        cmd.env_remove(var);
    }
    cmd.envs(vars.iter().copied());
    output(cmd)
}

fn failure_log(out: &Output, vars: &[(&str, &str)]) -> String {
    let log = stderr(out);
    assert!(!out.status.success(), "{vars:?}: built anyway:\n{log}");
    log
}

/// A missing compiler is named with the variable that named it: the most
/// specific one set, passing over empty ones.
#[test]
fn a_missing_compiler_is_named_with_its_variable() {
    let host = host_triple();
    let underscored = format!("CXX_{}", host.replace('-', "_"));
    let dashed = format!("CXX_{host}");
    // The variables set, and the one whose compiler must be reported.
    let cases = [
        (&[("CXX", "/nonexistent/c++")][..], "CXX"),
        (
            &[("CXX", "c++"), ("HOST_CXX", "/nonexistent/host-c++")],
            "HOST_CXX",
        ),
        (
            &[("HOST_CXX", "c++"), (&underscored, "/nonexistent/u-c++")],
            &underscored,
        ),
        (
            &[(&underscored, "c++"), (&dashed, "/nonexistent/d-c++")],
            &dashed,
        ),
        // Empty means unset, as the usual build helpers have it.
        (
            &[
                ("CXX", "/nonexistent/c++"),
                (&dashed, ""),
                ("HOST_CXX", " "),
            ],
            "CXX",
        ),
    ];
    for (vars, key) in cases {
        let (_, program) = vars.iter().find(|(name, _)| *name == key).unwrap();
        let log = failure_log(&levels_build("missing-cxx", &["build"], vars), vars);
        let expected = format!(
            "the C++ compiler `{program}` named by {key} was not found; set {key} to a C++{} \
             compiler",
            cxx::STANDARD
        );
        assert!(
            log.contains(&expected),
            "{vars:?}: no {expected:?} in:\n{log}"
        );
    }
}

/// A system whose `cc` is gcc without its C++ front end, as in many
/// container images: the build names what to install on each usual system,
/// and the prebuilt core for builds that cannot have a compiler.
#[cfg(unix)]
#[test]
fn no_cxx_compiler_names_what_to_install() {
    use std::os::unix::fs::symlink;
    let bin = scratch("no-cxx").join("bin");
    let _ = fs::remove_dir_all(&bin);
    fs::create_dir_all(&bin).unwrap();
    let which = |name: &str| {
        let out = Command::new("sh")
            .args(["-c", &format!("command -v {name}")])
            .output()
            .unwrap();
        PathBuf::from(String::from_utf8_lossy(&out.stdout).trim())
    };
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let sysroot = Command::new(rustc)
        .args(["--print", "sysroot"])
        .output()
        .unwrap();
    let sysroot = PathBuf::from(String::from_utf8_lossy(&sysroot.stdout).trim());
    symlink(which("gcc"), bin.join("cc")).unwrap();
    symlink(sysroot.join("bin/rustc"), bin.join("rustc")).unwrap();
    let path = bin.display().to_string();
    let vars = [("PATH", path.as_str())];
    let log = failure_log(&levels_build("no-cxx", &["build"], &vars), &vars);
    for expected in [
        "no C++ compiler found (tried c++, g++ and clang++); install one or set CXX to a C++",
        "Debian, Ubuntu: apt install g++",
        "Fedora, RHEL:   dnf install gcc-c++",
        "Alpine:         apk add g++",
        "Arch:           pacman -S gcc",
        "macOS:          xcode-select --install",
        "Windows:        the Visual Studio Build Tools",
        "set QUARN_REPR_CORE_DIR to the absolute path of a prefix that `cmake --install` \
         filled",
    ] {
        assert!(log.contains(expected), "no {expected:?} in:\n{log}");
    }
}

/// Each way the compiler can fail before the core is told once, by one
/// short compile: a compiler that runs and fails, flags it rejects (the
/// per-target `CXXFLAGS` winning over the plain one), and a standard below
/// the core's, with none of the template errors the core's units would
/// give.
#[test]
fn compiler_faults_are_told_once_by_kind() {
    let host = host_triple();
    let specific = format!("CXXFLAGS_{host}");
    let below = if cxx::STANDARD == "20" {
        "-std=c++17"
    } else {
        "-std=c++14"
    };
    let floor = format!("C++{}", cxx::STANDARD);
    let cases: [(&[(&str, &str)], String); 4] = [
        (
            &[("CXX", "/bin/false")],
            "the C++ compiler `/bin/false` named by CXX ran but failed (exit status: 1) on a \
             trivial source"
                .to_string(),
        ),
        (
            &[("CXXFLAGS", "--no-such-flag-a")],
            "rejects the flags in CXXFLAGS (`--no-such-flag-a`); fix CXXFLAGS".to_string(),
        ),
        (
            &[("CXXFLAGS", "-O2"), (&specific, "--no-such-flag-b")],
            format!("rejects the flags in {specific} (`--no-such-flag-b`)"),
        ),
        (
            &[("CXXFLAGS", below)],
            format!("CXXFLAGS (`{below}`) selects a C++ standard below {floor}"),
        ),
    ];
    for (vars, expected) in cases {
        let log = failure_log(&levels_build("cxx-faults", &["build"], vars), vars);
        assert_eq!(
            log.matches(&expected).count(),
            1,
            "{vars:?}: not once {expected:?} in:\n{log}"
        );
        assert!(
            !log.contains("compiling the C++ core failed") && !log.contains("std::"),
            "{vars:?}: the core's units were compiled anyway:\n{log}"
        );
    }
}

/// A compiler wrapper in `CXX` (`ccache c++`, `sccache c++`, `distcc c++`)
/// runs every compile, and the plug-in built through it works; an empty
/// `CXX` falls back to the usual compiler.
#[test]
fn wrappers_and_an_empty_cxx_build_a_working_plug_in() {
    let root = scratch("cxx-wrapper");
    fs::create_dir_all(&root).unwrap();
    let calls = root.join("calls.log");
    let _ = fs::remove_file(&calls);
    let wrapper = root.join("wrap.sh");
    fs::write(
        &wrapper,
        format!(
            "#!/bin/sh\necho \"$*\" >> '{}'\nexec \"$@\"\n",
            calls.display()
        ),
    )
    .unwrap();
    make_executable(&wrapper);
    let wrapped = format!("{} c++", wrapper.display());
    for vars in [&[("CXX", "")][..], &[("CXX", &wrapped)]] {
        let out = levels_build("cxx-wrapper", &["run", "--quiet"], vars);
        assert!(out.status.success(), "{vars:?}:\n{}", stderr(&out));
        assert_eq!(String::from_utf8_lossy(&out.stdout), "levels: ok\n");
    }
    let calls = fs::read_to_string(&calls).expect("the wrapper ran");
    let units = calls
        .lines()
        .filter(|l| l.starts_with("c++ ") && l.contains(" -c "))
        .count();
    assert!(units >= 1, "no unit compiled through the wrapper:\n{calls}");
}

#[cfg(unix)]
fn make_executable(path: &Path) {
    use std::os::unix::fs::PermissionsExt;
    fs::set_permissions(path, fs::Permissions::from_mode(0o755)).unwrap();
}

#[cfg(not(unix))]
fn make_executable(_: &Path) {}

/// Copies the folder `from` to `to`, every file in it.
fn copy_tree(from: &Path, to: &Path) {
    fs::create_dir_all(to).unwrap();
    for entry in fs::read_dir(from).unwrap() {
        let path = entry.unwrap().path();
        let dest = to.join(path.file_name().unwrap());
        if path.is_dir() {
            copy_tree(&path, &dest);
        } else {
            fs::copy(&path, &dest).unwrap();
        }
    }
}

/// `QUARN_REPR_CORE_DIR` names a `cmake --install` prefix: the plug-in
/// links its library and compiles nothing (no compiler is even there). It
/// refuses a relative path, a core of another version or one built from
/// other sources, naming both digests, and notices when the files change.
#[test]
fn a_prebuilt_core_is_linked_after_its_sources_are_checked() {
    let root = scratch("prebuilt");
    let build = root.join("cmake-build");
    let prefix = root.join("prefix");
    let _ = fs::remove_dir_all(&prefix);
    let mut configure = Command::new("cmake");
    configure
        .arg("-S")
        .arg(manifest_dir())
        .arg("-B")
        .arg(&build)
        .args([
            "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
            "-DQUARN_REPR_TESTS=OFF",
            "-DQUARN_REPR_WERROR=OFF",
        ]);
    succeed(configure);
    let jobs = std::thread::available_parallelism().map_or(2, |n| n.get());
    let mut compile = Command::new("cmake");
    compile
        .arg("--build")
        .arg(&build)
        .arg("-j")
        .arg(jobs.to_string());
    succeed(compile);
    let mut install = Command::new("cmake");
    install
        .arg("--install")
        .arg(&build)
        .arg("--prefix")
        .arg(&prefix);
    succeed(install);

    let shown = prefix.display().to_string();
    let vars = [
        ("QUARN_REPR_CORE_DIR", shown.as_str()),
        ("CXX", "/nonexistent/c++"),
    ];
    let out = levels_build("prebuilt", &["run", "--quiet"], &vars);
    assert!(out.status.success(), "{}", stderr(&out));
    assert_eq!(String::from_utf8_lossy(&out.stdout), "levels: ok\n");

    let relative = [
        ("QUARN_REPR_CORE_DIR", "prefix"),
        ("CXX", "/nonexistent/c++"),
    ];
    let log = failure_log(&levels_build("prebuilt", &["build"], &relative), &relative);
    let expected = "QUARN_REPR_CORE_DIR must be an absolute path, not `prefix`";
    assert!(log.contains(expected), "no {expected:?} in:\n{log}");

    // A crate whose core differs from the installed one by a comment.
    let other = root.join("other-quarn_repr");
    let _ = fs::remove_dir_all(&other);
    for dir in ["src", "toolchain", "core/src", "core/include"] {
        copy_tree(&manifest_dir().join(dir), &other.join(dir));
    }
    for file in ["Cargo.toml", "build.rs", "README.md"] {
        fs::copy(manifest_dir().join(file), other.join(file)).unwrap();
    }
    let edited = other.join("core/src/entry/derive.cpp");
    let text = fs::read_to_string(&edited).unwrap();
    fs::write(&edited, text + "// another revision\n").unwrap();
    let libdir = ["lib", "lib64"]
        .into_iter()
        .map(|d| prefix.join(d))
        .find(|d| d.join("libquarn_repr_core.a").is_file())
        .expect("the install holds the library");
    let package = libdir.join("cmake/quarn_repr");
    let installed = fs::read_to_string(package.join("quarn_repr-core-digest.txt")).unwrap();
    let installed = installed.trim();
    let own = sources::core_digest(manifest_dir().join("core").to_str().unwrap()).unwrap();
    assert_eq!(installed, own, "CMake and build.rs digest the core apart");
    let theirs = sources::core_digest(other.join("core").to_str().unwrap()).unwrap();
    assert_ne!(theirs, own);
    let log = failure_log(
        &levels_build_with(&other, "prebuilt-other", &["build"], &vars),
        &vars,
    );
    let expected = format!(
        "QUARN_REPR_CORE_DIR: {shown} holds a core built from other sources than this \
         quarn_repr's: its sources' digest is {installed}, this crate's core/ has {theirs}"
    );
    assert!(log.contains(&expected), "no {expected:?} in:\n{log}");

    // Same variable, edited files: the script reruns and checks again.
    let config = package.join("quarn_repr-config-version.cmake");
    let text = fs::read_to_string(&config).unwrap();
    let version = env!("CARGO_PKG_VERSION");
    let quoted = format!("set(PACKAGE_VERSION \"{version}\")");
    assert!(text.contains(&quoted), "{config:?} does not say {quoted}");
    fs::write(
        &config,
        text.replace(&quoted, "set(PACKAGE_VERSION \"0.0.1\")"),
    )
    .unwrap();
    let log = failure_log(&levels_build("prebuilt", &["build"], &vars), &vars);
    let expected =
        format!("{shown} holds the core of version 0.0.1, but this is quarn_repr {version}");
    assert!(log.contains(&expected), "no {expected:?} in:\n{log}");

    fs::write(&config, text).unwrap();
    fs::remove_file(libdir.join("libquarn_repr_core.a")).unwrap();
    let log = failure_log(&levels_build("prebuilt", &["build"], &vars), &vars);
    let expected = format!("QUARN_REPR_CORE_DIR: no libquarn_repr_core.a in {shown}/lib");
    assert!(log.contains(&expected), "no {expected:?} in:\n{log}");
}
