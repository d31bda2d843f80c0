//! Enums of 65,536 variants, more than `format_args!` takes arguments for
//! without a fallback. `tests/big_enum.rs` writes `enums.rs`: `Every`, a
//! `u16` enum with every value of its type (both derives), and `Wide`, a
//! `u32` enum of the values 0 to 65,535 (`Deserialize_repr`), and `Held`,
//! 30,000 implicit discriminants and a fallback that holds the rest (all
//! four derives).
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
    assert_eq!(u16::from(Held::V29999), 29_999);
    assert!(matches!(Held::from(29_999), Held::V29999));
    assert!(matches!(Held::from(30_000), Held::Rest(30_000)));
    assert!(matches!(from_str::<Held>("12345"), Ok(Held::V12345)));
    assert_eq!(to_string(&Held::Rest(65_535)), "65535");
    assert_eq!(to_string(&Held::V7), "7");
    println!("big: ok");
}
