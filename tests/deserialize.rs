use quarn::{tagged, text};
use quarn_repr::Deserialize_repr;

fn error_of<T: std::fmt::Debug + for<'de> quarn::Deserialize<'de>>(input: &str) -> String {
    match text::from_str::<T>(input) {
        Ok(v) => panic!("{input:?} read as {v:?}, expected an error"),
        Err(e) => e.to_string(),
    }
}

fn read_all<T: for<'de> quarn::Deserialize<'de>>(inputs: &[&str]) -> Vec<T> {
    let read = |s: &&str| text::from_str(s).unwrap_or_else(|e| panic!("{s:?}: {e}"));
    inputs.iter().map(read).collect()
}

#[path = "support/enums.rs"]
mod enums;
use enums::*;

#[test]
fn every_repr_round_trips_through_its_own_integer_type() {
    fn check<E, R>(cases: &[(E, R)])
    where
        E: quarn::Serialize + for<'de> quarn::Deserialize<'de> + PartialEq + std::fmt::Debug,
    {
        for (variant, _) in cases {
            // The tagged format refuses a read as any type but the written one.
            let written = tagged::to_string(variant);
            assert_eq!(
                tagged::from_str::<E>(&written).as_ref(),
                Ok(variant),
                "{written}"
            );
            assert_eq!(
                text::from_str::<E>(&text::to_string(variant)).as_ref(),
                Ok(variant)
            );
        }
    }
    check(&U8::CASES);
    check(&U16::CASES);
    check(&U32::CASES);
    check(&U64::CASES);
    check(&U128::CASES);
    check(&Usize::CASES);
    check(&I8::CASES);
    check(&I16::CASES);
    check(&I32::CASES);
    check(&I64::CASES);
    check(&I128::CASES);
    check(&Isize::CASES);
}

#[test]
fn reads_with_the_repr_types_deserializer() {
    assert_eq!(
        tagged::from_str::<I16>("i32:-5").unwrap_err().to_string(),
        r#"expected i16, found "i32:-5""#
    );
    assert_eq!(
        tagged::from_str::<U64>("u8:7").unwrap_err().to_string(),
        r#"expected u64, found "u8:7""#
    );
}

#[test]
fn mismatch_message_lists_every_value_in_declaration_order() {
    #[derive(Deserialize_repr, Debug)]
    #[repr(u8)]
    enum One {
        A = 1,
    }

    #[derive(Deserialize_repr, Debug)]
    #[repr(u8)]
    enum Two {
        A = 1,
        B,
    }

    #[derive(Deserialize_repr, Debug)]
    #[repr(u8)]
    enum Three {
        A = 1,
        B = 2,
        C = 4,
    }

    #[derive(Deserialize_repr, Debug)]
    #[repr(i32)]
    enum Four {
        A = 8,
        B = -1,
        C = 4,
        D,
    }

    let cases = [
        (error_of::<One>("3"), "invalid value: 3, expected 1"),
        (error_of::<Two>("3"), "invalid value: 3, expected 1 or 2"),
        (
            error_of::<Three>("3"),
            "invalid value: 3, expected one of: 1, 2, 4",
        ),
        (
            error_of::<Three>("0"),
            "invalid value: 0, expected one of: 1, 2, 4",
        ),
        (
            error_of::<Four>("-7"),
            "invalid value: -7, expected one of: 8, -1, 4, 5",
        ),
    ];
    for (actual, expected) in cases {
        assert_eq!(actual, expected);
    }
}

#[test]
fn out_of_range_integer_is_the_formats_own_error() {
    #[derive(Deserialize_repr, Debug)]
    #[repr(u8)]
    enum Strict {
        A,
    }

    #[derive(Deserialize_repr, Debug)]
    #[repr(i8)]
    enum Lenient {
        A,
        #[quarn(other)]
        Other,
    }

    // The read fails before any comparison, so the fallback must not catch it.
    assert_eq!(error_of::<Strict>("300"), "integer 300 out of range for u8");
    assert_eq!(error_of::<Strict>("-1"), "integer -1 out of range for u8");
    assert_eq!(
        error_of::<Lenient>("128"),
        "integer 128 out of range for i8"
    );
    assert_eq!(error_of::<Lenient>("x"), r#"invalid integer "x""#);
    assert_eq!(
        error_of::<U128>("340282366920938463463374607431768211456"),
        "integer 340282366920938463463374607431768211456 out of range for u128"
    );
}

#[test]
fn fallback_variant_wherever_it_is_declared() {
    #[derive(Deserialize_repr, Debug, PartialEq)]
    #[repr(u8)]
    enum First {
        #[quarn(other)]
        Unknown = 5,
        A = 1,
        B,
    }

    #[derive(Deserialize_repr, Debug, PartialEq)]
    #[repr(i16)]
    enum Middle {
        A = -1,
        /// Documented, with more than one helper attribute.
        #[quarn(rename)]
        #[quarn(other)]
        Unknown,
        B = 10,
    }

    #[derive(Deserialize_repr, Debug, PartialEq)]
    #[repr(u64)]
    enum Last {
        A,
        B,
        #[quarn(other, other)]
        Unknown,
    }

    #[derive(Deserialize_repr, Clone, Copy, Debug, PartialEq)]
    #[repr(u8)]
    enum Alone {
        #[quarn(other)]
        Only = 3,
    }

    // Each listed value maps to its own variant, the fallback's own value
    // included; anything else maps to the fallback.
    assert_eq!(
        read_all::<First>(&["1", "2", "5", "0", "255"]),
        [
            First::A,
            First::B,
            First::Unknown,
            First::Unknown,
            First::Unknown
        ]
    );
    assert_eq!(
        read_all::<Middle>(&["-1", "0", "10", "9", "-32768"]),
        [
            Middle::A,
            Middle::Unknown,
            Middle::B,
            Middle::Unknown,
            Middle::Unknown
        ]
    );
    assert_eq!(
        read_all::<Last>(&["0", "1", "2", "3"]),
        [Last::A, Last::B, Last::Unknown, Last::Unknown]
    );
    assert_eq!(read_all::<Alone>(&["3", "0", "255"]), [Alone::Only; 3]);
}

#[test]
fn markers_that_do_not_make_a_fallback() {
    #[derive(Deserialize_repr, Debug)]
    #[repr(u8)]
    #[quarn(other)]
    enum Unmarked {
        #[quarn(other = true)]
        A,
        #[quarn(other())]
        B,
        #[quarn(1)]
        C,
        #[quarn]
        D,
        #[quarn = 1]
        E,
        #[quarn(inner::other)]
        F,
    }

    assert_eq!(
        error_of::<Unmarked>("9"),
        "invalid value: 9, expected one of: 0, 1, 2, 3, 4, 5"
    );
}

// The generated body declares a type parameter `D` and a local type
// `discriminant`; neither may capture the enum's own name.
#[test]
fn enum_named_like_generated_names() {
    #[derive(Deserialize_repr, Debug, PartialEq)]
    #[repr(u8)]
    enum D {
        A = 1,
        B,
    }

    #[allow(non_camel_case_types)]
    #[derive(Deserialize_repr, Debug, PartialEq)]
    #[repr(u8)]
    enum discriminant {
        A = 1,
        B,
    }

    assert_eq!(text::from_str("2"), Ok(D::B));
    assert_eq!(error_of::<D>("3"), "invalid value: 3, expected 1 or 2");
    assert_eq!(text::from_str("1"), Ok(discriminant::A));
    assert_eq!(
        error_of::<discriminant>("0"),
        "invalid value: 0, expected 1 or 2"
    );
}
