//! The derives as a user's build sees them: strict lints, `no_std`, docs,
//! names that clash with the generated code's, and a missing C++ compiler.

mod support;

use std::path::PathBuf;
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
    let out = std::process::Command::new(rustc)
        .arg("-vV")
        .output()
        .expect("run rustc -vV");
    String::from_utf8_lossy(&out.stdout)
        .lines()
        .find_map(|line| line.strip_prefix("host: "))
        .expect("rustc -vV names the host")
        .to_string()
}

/// Without a working compiler the build stops with a message that names the
/// variable to set, and the most specific variable set is the one used.
#[test]
fn a_broken_compiler_is_named_with_its_variable() {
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
    ];
    // A target directory of its own, so that no build of the plug-in made
    // with a working compiler is reused.
    let dir = scratch("broken-cxx").join("levels");
    let target = scratch("broken-cxx").join("target");
    user_crate("levels", &dir, manifest_dir());
    for (vars, key) in cases {
        let (_, program) = vars.iter().find(|(name, _)| *name == key).unwrap();
        let mut cmd = cargo(&dir, &target, &["build"]);
        for name in ["CXX", "HOST_CXX", &underscored, &dashed] {
            cmd.env_remove(name);
        }
        cmd.envs(vars.iter().copied());
        let out = output(cmd);
        let log = stderr(&out);
        assert!(!out.status.success(), "{vars:?}: built anyway:\n{log}");
        let expected = format!(
            "the C++ compiler `{program}` named by {key} does not run; set {key} to a working"
        );
        assert!(
            log.contains(&expected),
            "{vars:?}: no {expected:?} in:\n{log}"
        );
    }
}

/// `CXXFLAGS` reaches every compile, and its per-target form wins.
#[test]
fn compiler_flags_come_from_the_environment() {
    let host = host_triple();
    let specific = format!("CXXFLAGS_{host}");
    let dir = scratch("cxxflags").join("levels");
    let target = scratch("cxxflags").join("target");
    user_crate("levels", &dir, manifest_dir());
    for (vars, flag) in [
        (&[("CXXFLAGS", "--no-such-flag-a")][..], "--no-such-flag-a"),
        (
            &[("CXXFLAGS", "-O2"), (&specific, "--no-such-flag-b")],
            "--no-such-flag-b",
        ),
    ] {
        let mut cmd = cargo(&dir, &target, &["build"]);
        for name in [&specific, &specific.replace('-', "_"), "HOST_CXXFLAGS"] {
            cmd.env_remove(name);
        }
        cmd.envs(vars.iter().copied());
        let out = output(cmd);
        let log = stderr(&out);
        assert!(!out.status.success(), "{vars:?}: built anyway:\n{log}");
        assert!(
            log.contains("compiling ") && log.contains(flag),
            "{vars:?}: the compiler never saw {flag}:\n{log}"
        );
    }
}
