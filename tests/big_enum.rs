//! Enums of tens of thousands of variants through the real compiler. These
//! tests take minutes, so they are ignored by default (what the mismatch
//! message costs the compiler at each size is measured by
//! `bench/message_args.py`):
//!
//! ```text
//! cargo test --offline --test big_enum -- --ignored --nocapture
//! ```

// Each test crate uses only part of the shared helpers.
#[allow(dead_code)]
mod support;

use std::fmt::Write as _;
use std::fs;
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
    // A holding fallback after 30,000 implicit discriminants: the table's
    // constants must not nest the compiler's evaluation once per variant.
    let all = "quarn_repr::Serialize_repr, quarn_repr::Deserialize_repr, quarn_repr::Into_repr, \
               quarn_repr::TryFrom_repr";
    let held = enum_source("Held", all, "u16", 30_000, false)
        .replace("V29999,\n}", "V29999,\n#[quarn(other)] Rest(u16),\n}");
    let enums = enum_source("Every", derives, "u16", 65_536, false)
        + &enum_source("Wide", "quarn_repr::Deserialize_repr", "u32", 65_536, false)
        + &held;
    fs::write(dir.join("src/enums.rs"), enums).expect("write enums.rs");
    let start = Instant::now();
    let out = succeed(cargo(&dir, &target, &["run", "--quiet"]));
    println!(
        "65,536 variants, u16 both derives + u32 Deserialize_repr, and 30,000 with a holding \
         fallback: built and ran in {:.1} s",
        start.elapsed().as_secs_f64()
    );
    assert_eq!(String::from_utf8_lossy(&out.stdout), "big: ok\n");
}
