//! The framework under another name in a user's manifest, made `quarn` by
//! `extern crate NAME as quarn;` at the crate root.

// Each test crate uses only part of the shared helpers.
#[allow(dead_code)]
mod support;

use std::fs;
use support::{cargo, manifest_dir, scratch, succeed, user_crate};

#[test]
fn framework_under_another_name_works_through_extern_crate() {
    let dir = scratch("users").join("renamed");
    user_crate("renamed", &dir, manifest_dir());
    // No dependency is called `quarn`: the derives' paths find the framework
    // only through the `extern crate` in main.rs.
    let manifest_path = dir.join("Cargo.toml");
    let manifest = fs::read_to_string(&manifest_path).expect("read scratch manifest");
    let renamed = manifest.replace("\nquarn = { ", "\nframework = { package = \"quarn\", ");
    assert_ne!(
        renamed, manifest,
        "no `quarn` dependency to rename in:\n{manifest}"
    );
    fs::write(&manifest_path, renamed).expect("write scratch manifest");
    // The target directory of the other user crates: the plug-in is built once.
    let target = scratch("users").join("target");
    let out = succeed(cargo(&dir, &target, &["run", "--quiet"]));
    assert_eq!(String::from_utf8_lossy(&out.stdout), "renamed: ok\n");
}
