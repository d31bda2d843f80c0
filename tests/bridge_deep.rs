//! Deeply nested input through the real compiler: the bridge carries it to
//! the core and back without recursing, and the core skips a discriminant
//! without a depth limit of its own.

// Each test crate uses only part of the shared helpers.
#[allow(dead_code)]
mod support;

use std::fs;
use support::{cargo, manifest_dir, scratch, succeed};

/// rustc 1.95 itself overflows its stack at about 1,250 parentheses around
/// a discriminant, so this is near the deepest the compiler hands a derive;
/// the C++ tests go to 10,000 through the C ABI.
const DEPTH: usize = 1_000;

#[test]
fn a_discriminant_nested_a_thousand_deep_derives_and_round_trips() {
    let dir = scratch("users").join("bridge-deep");
    let target = scratch("users").join("target");
    fs::create_dir_all(dir.join("src")).expect("create scratch crate");
    let path = |p: &std::path::Path| p.display().to_string().replace('\\', "/");
    let manifest = format!(
        "[package]\nname = \"bridge-deep\"\nversion = \"0.0.0\"\nedition = \"2021\"\n\
         publish = false\n\n[workspace]\n\n[dependencies]\nquarn_repr = {{ path = \"{}\" }}\n\
         quarn = {{ path = \"{}\" }}\n",
        path(manifest_dir()),
        path(&manifest_dir().join("tests/fixtures/quarn")),
    );
    fs::write(dir.join("Cargo.toml"), manifest).expect("write manifest");
    let main = format!(
        "use quarn_repr::{{Deserialize_repr, Serialize_repr}};\n\n\
         #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]\n\
         #[repr(u8)]\n\
         enum Deep {{\n    A = {open}7{close},\n    #[quarn(other)]\n    B,\n}}\n\n\
         fn main() {{\n\
         \x20   assert_eq!(quarn::text::to_string(&Deep::A), \"7\");\n\
         \x20   assert_eq!(quarn::text::to_string(&Deep::B), \"8\");\n\
         \x20   assert_eq!(quarn::text::from_str::<Deep>(\"7\").unwrap(), Deep::A);\n\
         \x20   assert_eq!(quarn::text::from_str::<Deep>(\"9\").unwrap(), Deep::B);\n\
         \x20   println!(\"deep: ok\");\n}}\n",
        open = "(".repeat(DEPTH),
        close = ")".repeat(DEPTH),
    );
    fs::write(dir.join("src/main.rs"), main).expect("write main.rs");
    let out = succeed(cargo(&dir, &target, &["run", "--quiet"]));
    assert_eq!(String::from_utf8_lossy(&out.stdout), "deep: ok\n");
}
