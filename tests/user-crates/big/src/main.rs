//! Enums of 65,536 variants, more than `format_args!` takes arguments for
//! without a fallback. `tests/big_enum.rs` writes `enums.rs`: `Every`, a
//! `u16` enum with every value of its type (both derives), and `Wide`, a
//! `u32` enum of the values 0 to 65,535 (`Deserialize_repr`).
include!("enums.rs");

use quarn::text::{from_str, to_string};

fn main() {
    for text in ["0", "1", "4660", "65535"] {
        let value: Every = from_str(text).unwrap_or_else(|e| panic!("{text}: {e}"));
        assert_eq!(to_string(&value), text);
    }
    // Out of the u16 range: the integer's own error, before any comparison.
    assert!(from_str::<Every>("65536").is_err());

    assert!(matches!(from_str::<Wide>("65535"), Ok(Wide::V65535)));
    let error = from_str::<Wide>("70000")
        .err()
        .expect("70000 is no variant");
    let accepted: Vec<String> = (0..65_536).map(|v: u32| v.to_string()).collect();
    assert_eq!(
        error.to_string(),
        format!(
            "invalid value: 70000, expected one of: {}",
            accepted.join(", ")
        )
    );
    println!("big: ok");
}
