//! The crate as `cargo package` ships it: it holds what its build needs, and
//! a user's crate builds against the unpacked copy.

mod support;

use std::fs::{self, OpenOptions};
use std::io::Write as _;
use std::path::Path;
use std::process::Command;
use support::{cargo, manifest_dir, scratch, stderr, succeed, user_crate};

/// Whether a verbose build ran the plug-in's build script.
fn ran_build_script(log: &str) -> bool {
    log.lines().any(|line| {
        line.trim_start().starts_with("Running") && line.contains("build-script-build`")
    })
}

fn append_newline(path: &Path) {
    let mut file = OpenOptions::new()
        .append(true)
        .open(path)
        .unwrap_or_else(|e| panic!("open {}: {e}", path.display()));
    file.write_all(b"\n").expect("append");
}

#[test]
fn packaged_crate_builds_for_a_user() {
    let root = scratch("package");
    let _ = fs::remove_dir_all(&root);
    let target = root.join("target");
    let packaged = succeed(cargo(
        manifest_dir(),
        &target,
        &["package", "--no-verify", "--allow-dirty"],
    ));
    assert_only_expected_warnings(&stderr(&packaged));

    let name = format!("quarn_repr-{}", env!("CARGO_PKG_VERSION"));
    let tarball = target.join("package").join(format!("{name}.crate"));
    let unpacked = root.join("unpacked");
    fs::create_dir_all(&unpacked).unwrap();
    let mut tar = Command::new("tar");
    tar.arg("-xzf").arg(&tarball).arg("-C").arg(&unpacked);
    succeed(tar);
    let copy = unpacked.join(&name);

    // Only the sources of the build: no tests, build folders or tooling.
    let mut top: Vec<String> = fs::read_dir(&copy)
        .unwrap()
        .map(|e| e.unwrap().file_name().to_string_lossy().into_owned())
        .collect();
    top.sort();
    let allowed = [
        ".cargo_vcs_info.json",
        "Cargo.lock",
        "Cargo.toml",
        "Cargo.toml.orig",
        "LICENSE-APACHE",
        "LICENSE-MIT",
        "README.md",
        "build.rs",
        "core",
        "src",
        "toolchain",
    ];
    let unexpected: Vec<&String> = top
        .iter()
        .filter(|f| !allowed.contains(&f.as_str()))
        .collect();
    assert!(unexpected.is_empty(), "shipped {unexpected:?}");
    for required in [
        "build.rs",
        "toolchain/cxx.rs",
        "LICENSE-MIT",
        "LICENSE-APACHE",
        "core/include/quarn_repr.h",
    ] {
        assert!(copy.join(required).is_file(), "{required} is not shipped");
    }
    let core: Vec<String> = fs::read_dir(copy.join("core"))
        .unwrap()
        .map(|e| e.unwrap().file_name().to_string_lossy().into_owned())
        .collect();
    assert!(!core.contains(&"tests".to_string()), "core tests shipped");
    assert_includes_resolve(&copy);
    assert_readme_links_resolve(&copy);

    let user = root.join("levels");
    let user_target = root.join("user-target");
    user_crate("levels", &user, &copy);
    let out = succeed(cargo(&user, &user_target, &["run", "--quiet"]));
    assert_eq!(String::from_utf8_lossy(&out.stdout), "levels: ok\n");

    // The C++ core is built again only when one of its files changes.
    let build = || stderr(&succeed(cargo(&user, &user_target, &["build", "-v"])));
    assert!(!ran_build_script(&build()), "rebuilt with nothing changed");
    for (file, rebuilds) in [
        ("README.md", false),
        ("core/src/entry/derive.cpp", true),
        ("core/src/tokens/token.hpp", true),
        ("core/include/quarn_repr.h", true),
    ] {
        append_newline(&copy.join(file));
        let log = build();
        assert_eq!(
            ran_build_script(&log),
            rebuilds,
            "after changing {file}:\n{log}"
        );
    }
}

/// Every `#include "..."` in a shipped C++ file names a shipped file, looked
/// up the way build.rs sets the include path: `core/src`, then `core/include`.
fn assert_includes_resolve(copy: &Path) {
    let roots = [copy.join("core/src"), copy.join("core/include")];
    let mut pending = vec![copy.join("core")];
    let mut checked = 0;
    while let Some(dir) = pending.pop() {
        for entry in fs::read_dir(&dir).unwrap() {
            let path = entry.unwrap().path();
            if path.is_dir() {
                pending.push(path);
                continue;
            }
            let text = fs::read_to_string(&path).unwrap();
            for line in text.lines() {
                let Some(rest) = line.trim_start().strip_prefix("#include \"") else {
                    continue;
                };
                let name = &rest[..rest.find('"').unwrap()];
                assert!(
                    roots.iter().any(|root| root.join(name).is_file()),
                    "{} includes \"{name}\", which the package does not ship",
                    path.display()
                );
                checked += 1;
            }
        }
    }
    assert!(checked > 0, "no includes found under {}", copy.display());
}

/// `cargo package` warns only of what the crate means: it has no public home
/// yet, and its tests and example stay in the repository.
fn assert_only_expected_warnings(log: &str) {
    let expected = |line: &str| {
        line == "warning: manifest has no documentation, homepage or repository"
            || ((line.starts_with("warning: ignoring test `")
                || line.starts_with("warning: ignoring example `"))
                && line.ends_with("is not included in the published package"))
    };
    let unexpected: Vec<&str> = log
        .lines()
        .filter(|line| line.starts_with("warning") && !expected(line))
        .collect();
    assert!(
        unexpected.is_empty(),
        "cargo package warned of {unexpected:?}:\n{log}"
    );
}

/// Every relative link of the packaged README names a file the package holds.
fn assert_readme_links_resolve(copy: &Path) {
    let readme = fs::read_to_string(copy.join("README.md")).unwrap();
    for (at, _) in readme.match_indices("](") {
        let rest = &readme[at + 2..];
        let target = &rest[..rest.find(')').unwrap_or(rest.len())];
        let path = target.split('#').next().unwrap();
        if path.is_empty() || path.contains("://") {
            continue;
        }
        assert!(
            copy.join(path).exists(),
            "README.md links {target}, which the package does not hold"
        );
    }
}
