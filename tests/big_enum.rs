//! Enums of tens of thousands of variants through the real compiler. Both
//! tests take minutes, so they are ignored by default:
//!
//! ```text
//! cargo test --offline --test big_enum -- --ignored --nocapture
//! ```

// Each test crate uses only part of the shared helpers.
#[allow(dead_code)]
mod support;

use std::fmt::Write as _;
use std::fs;
use std::path::Path;
use std::time::Instant;
use support::{cargo, manifest_dir, scratch, succeed, user_crate};

/// `#[derive(..)] #[repr(..)] enum NAME { V0, V1, .. }`, with the first
/// variant the fallback when `fallback` is set.
fn enum_source(name: &str, derives: &str, repr: &str, variants: u32, fallback: bool) -> String {
    let mut s = String::new();
    if !derives.is_empty() {
        writeln!(s, "#[derive({derives})]").unwrap();
    }
    writeln!(s, "#[repr({repr})]\npub enum {name} {{").unwrap();
    for i in 0..variants {
        if i == 0 && fallback {
            s.push_str("#[quarn(other)] ");
        }
        writeln!(s, "V{i},").unwrap();
    }
    s.push_str("}\n");
    s
}

/// Enums of 65,536 variants without a fallback build, and the `u32` one
/// names all 65,536 accepted values in its mismatch message.
#[test]
#[ignore = "minutes of compiling"]
fn enums_past_the_format_args_limit_build_and_report_every_value() {
    let dir = scratch("users").join("big");
    let target = scratch("users").join("target");
    user_crate("big", &dir, manifest_dir());
    let derives = "quarn_repr::Serialize_repr, quarn_repr::Deserialize_repr";
    let enums = enum_source("Every", derives, "u16", 65_536, false)
        + &enum_source("Wide", "quarn_repr::Deserialize_repr", "u32", 65_536, false);
    fs::write(dir.join("src/enums.rs"), enums).expect("write enums.rs");
    let start = Instant::now();
    let out = succeed(cargo(&dir, &target, &["run", "--quiet"]));
    println!(
        "65,536 variants, u16 both derives + u32 Deserialize_repr: built and ran in {:.1} s",
        start.elapsed().as_secs_f64()
    );
    assert_eq!(String::from_utf8_lossy(&out.stdout), "big: ok\n");
}

/// Seconds for `cargo check` of a crate holding one enum.
fn check_seconds(dir: &Path, target: &Path, source: &str) -> f64 {
    fs::write(dir.join("src/enum_under_test.rs"), source).expect("write enum");
    let start = Instant::now();
    succeed(cargo(dir, target, &["check", "--quiet"]));
    start.elapsed().as_secs_f64()
}

/// Prints `cargo check` seconds by variant count for the enum alone, and
/// with `Deserialize_repr` with a fallback (no message) and without one
/// (the message's arguments). `QUARN_BIG_SIZES=1000,10000` picks the sizes.
#[test]
#[ignore = "many minutes of compiling"]
fn check_time_by_variant_count() {
    let sizes: Vec<u32> = std::env::var("QUARN_BIG_SIZES")
        .unwrap_or_else(|_| "1000,10000,30000,65534,65536".to_string())
        .split(',')
        .map(|s| s.trim().parse().expect("QUARN_BIG_SIZES: numbers"))
        .collect();
    let dir = scratch("users").join("sized");
    let target = scratch("users").join("target");
    user_crate("sized", &dir, manifest_dir());
    let derive = "quarn_repr::Deserialize_repr";
    // Builds the dependencies, so that the figures are the enum's alone.
    check_seconds(&dir, &target, &enum_source("E", derive, "u32", 1, false));
    println!("variants  enum alone  with fallback  without fallback (s)");
    for n in sizes {
        let alone = check_seconds(&dir, &target, &enum_source("E", "", "u32", n, false));
        let fallback = check_seconds(&dir, &target, &enum_source("E", derive, "u32", n, true));
        let message = check_seconds(&dir, &target, &enum_source("E", derive, "u32", n, false));
        println!("{n:>8}  {alone:>10.1}  {fallback:>13.1}  {message:>16.1}");
    }
}
