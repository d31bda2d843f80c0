//! Scratch crates of a user's, built with the real cargo outside this
//! workspace.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

pub fn manifest_dir() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

/// A folder of its own under cargo's scratch space for integration tests.
pub fn scratch(name: &str) -> PathBuf {
    Path::new(env!("CARGO_TARGET_TMPDIR")).join(name)
}

fn toml_path(path: &Path) -> String {
    path.display().to_string().replace('\\', "/")
}

/// The fixtures that use features of quarn_repr, with the features; the
/// others build it as most users do, without any.
const FEATURES: [(&str, &str); 2] = [
    ("clash", "\"names\""),
    ("lints", "\"names\", \"alternatives\", \"tagged\""),
];

/// Lays out `tests/user-crates/<fixture>` at `dest` as a crate of its own
/// (its own `[workspace]`) that depends on the `quarn_repr` at `quarn_repr`
/// and on the test framework.
pub fn user_crate(fixture: &str, dest: &Path, quarn_repr: &Path) {
    let features = FEATURES
        .iter()
        .find(|(name, _)| *name == fixture)
        .map_or("", |(_, features)| features);
    let src = manifest_dir()
        .join("tests/user-crates")
        .join(fixture)
        .join("src");
    let _ = fs::remove_dir_all(dest.join("src"));
    fs::create_dir_all(dest.join("src")).expect("create scratch crate");
    for entry in fs::read_dir(&src).expect("read fixture") {
        let path = entry.expect("read fixture entry").path();
        fs::copy(&path, dest.join("src").join(path.file_name().unwrap())).expect("copy fixture");
    }
    let manifest = format!(
        "[package]\nname = \"{fixture}\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\n\n\
         # Keeps the scratch crate out of any enclosing workspace.\n[workspace]\n\n\
         [dependencies]\nquarn_repr = {{ path = \"{}\", features = [{features}] }}\nquarn = {{ path = \"{}\" }}\n",
        toml_path(quarn_repr),
        toml_path(&manifest_dir().join("tests/fixtures/quarn")),
    );
    fs::write(dest.join("Cargo.toml"), manifest).expect("write scratch manifest");
}

/// `cargo <args>` in `dir`, with `target` as the target directory: the
/// build that runs this test may still hold the lock on its own.
pub fn cargo(dir: &Path, target: &Path, args: &[&str]) -> Command {
    let mut cmd = Command::new(std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into()));
    let (command, rest) = args.split_first().expect("a cargo command");
    cmd.arg(command)
        .arg("--offline")
        .args(rest)
        .current_dir(dir)
        .env("CARGO_TARGET_DIR", target)
        .env_remove("CARGO_BUILD_TARGET_DIR")
        .env_remove("RUSTFLAGS")
        .env_remove("CARGO_ENCODED_RUSTFLAGS")
        .env_remove("RUSTDOCFLAGS");
    cmd
}

pub fn output(mut cmd: Command) -> Output {
    cmd.output()
        .unwrap_or_else(|e| panic!("cannot run {cmd:?}: {e}"))
}

pub fn stderr(output: &Output) -> String {
    String::from_utf8_lossy(&output.stderr).into_owned()
}

/// Runs `cmd` and fails the test, with cargo's output, unless it succeeds.
pub fn succeed(cmd: Command) -> Output {
    let description = format!("{cmd:?}");
    let out = output(cmd);
    assert!(
        out.status.success(),
        "{description} failed:\n{}{}",
        String::from_utf8_lossy(&out.stdout),
        stderr(&out)
    );
    out
}
