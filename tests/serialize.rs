use quarn::{tagged, text};
use quarn_repr::Serialize_repr;

#[path = "support/enums.rs"]
mod enums;
use enums::*;

#[test]
fn every_variant_serializes_as_its_discriminant_through_the_repr_type() {
    fn check<E: quarn::Serialize, R: std::fmt::Display>(
        repr: &str,
        cases: impl IntoIterator<Item = (E, R)>,
    ) {
        for (variant, value) in cases {
            assert_eq!(tagged::to_string(&variant), format!("{repr}:{value}"));
            assert_eq!(text::to_string(&variant), value.to_string());
        }
    }
    check("u8", U8::CASES);
    check("u16", U16::CASES);
    check("u32", U32::CASES);
    check("u64", U64::CASES);
    check("u128", U128::CASES);
    check("usize", Usize::CASES);
    check("i8", I8::CASES);
    check("i16", I16::CASES);
    check("i32", I32::CASES);
    check("i64", I64::CASES);
    check("i128", I128::CASES);
    check("isize", Isize::CASES);
}

#[test]
fn single_variant_and_declaration_order_independent_of_values() {
    #[derive(Serialize_repr)]
    #[repr(u16)]
    enum Only {
        It = 513,
    }

    #[derive(Serialize_repr)]
    #[repr(i8)]
    enum Descending {
        C = 3,
        B = 2,
        A = 1,
        Neg = -1,
    }

    assert_eq!(tagged::to_string(&Only::It), "u16:513");
    let out: Vec<_> = [Descending::C, Descending::B, Descending::A, Descending::Neg]
        .iter()
        .map(tagged::to_string)
        .collect();
    assert_eq!(out, ["i8:3", "i8:2", "i8:1", "i8:-1"]);
}

// The serializer's type parameter must not capture an enum named like it.
#[test]
fn enum_named_like_the_type_parameter() {
    #[derive(Serialize_repr)]
    #[repr(u8)]
    enum S {
        A = 4,
        B,
    }

    assert_eq!(tagged::to_string(&S::A), "u8:4");
    assert_eq!(tagged::to_string(&S::B), "u8:5");
}

#[test]
fn only_the_first_repr_counts() {
    // A second, malformed-for-the-derive `repr` is never looked at.
    #[derive(Serialize_repr)]
    #[repr(i16)]
    #[repr(align(4))]
    enum Aligned {
        A = -300,
    }

    assert_eq!(tagged::to_string(&Aligned::A), "i16:-300");
}

#[test]
fn the_fallback_marker_does_not_change_serialization() {
    #[derive(Serialize_repr, quarn_repr::Deserialize_repr)]
    #[repr(u32)]
    enum Marked {
        A = 10,
        #[quarn(other)]
        Unknown = 99,
        B,
    }

    let out: Vec<_> = [Marked::A, Marked::Unknown, Marked::B]
        .iter()
        .map(tagged::to_string)
        .collect();
    assert_eq!(out, ["u32:10", "u32:99", "u32:100"]);
}

#[test]
fn empty_generic_list_is_not_generic() {
    // rustfmt would drop the `<>`.
    #[rustfmt::skip]
    #[derive(Serialize_repr)]
    #[repr(u8)]
    enum E<> {
        A = 1,
    }

    assert_eq!(tagged::to_string(&E::A), "u8:1");
}
