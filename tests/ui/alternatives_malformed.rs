//~ ERROR 24:20 the fallback variant cannot have alternatives
//~ ERROR 32:13 the fallback variant cannot have alternatives
//~ ERROR 40:13 expected `alternatives = [..]`, a list of integer literals and ranges
//~ ERROR 47:13 expected `alternatives = [..]`, a list of integer literals and ranges
//~ ERROR 54:13 expected `alternatives = [..]`, a list of integer literals and ranges
//~ ERROR 61:28 expected literal
//~ ERROR 68:32 expected integer literal
//~ ERROR 75:32 unexpected end of input, expected integer literal
//~ ERROR 82:32 expected integer literal
//~ ERROR 89:29 the suffix `u16` is not the repr type `u8`
//~ ERROR 96:29 integer literal is too large
//~ ERROR 103:32 the range `5..5` holds no value
//~ ERROR 110:29 the range `7..=3` holds no value
//~ ERROR 117:34 literal out of range for `u8`
//~ ERROR 125:13 `alternatives` given twice for this variant
//~ ERROR 134:32 alternative `4` of `B` overlaps alternative `2..=4` of `A`
//~ ERROR 142:37 alternative `-3` of `A` overlaps alternative `-10..0` of `A`
use quarn_repr::{Deserialize_repr, Serialize_repr, TryFrom_repr};

#[derive(Deserialize_repr)]
#[repr(u8)]
enum OnTheFallback {
    A,
    #[quarn(other, alternatives = [5])]
    Unknown,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum OnTheHoldingFallback {
    A,
    #[quarn(alternatives = [])]
    #[quarn(other)]
    Unknown(u8),
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum AsAList {
    #[quarn(alternatives(1, 2))]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum AsOneLiteral {
    #[quarn(alternatives = 1)]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum AsAString {
    #[quarn(alternatives = "1, 2")]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum InParentheses {
    #[quarn(alternatives = (1, 2))]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum NotALiteral {
    #[quarn(alternatives = [1, ONE])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum OpenRange {
    #[quarn(alternatives = [1..])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum NotAnInteger {
    #[quarn(alternatives = [1, 2.5])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum OtherSuffix {
    #[quarn(alternatives = [1u16])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum TooLarge {
    #[quarn(alternatives = [340282366920938463463374607431768211456])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum EmptyRanges {
    #[quarn(alternatives = [1, 5..5])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum Reversed {
    #[quarn(alternatives = [7..=3])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum HalfOpenEndOutOfRange {
    #[quarn(alternatives = [200..257])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum GivenTwice {
    #[quarn(alternatives = [1])]
    #[quarn(alternatives = [2])]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum OverlappingAlternatives {
    #[quarn(alternatives = [2..=4])]
    A,
    #[quarn(alternatives = [8, 4])]
    B,
}

// Every derive refuses it, each with the same error (shown once).
#[derive(Serialize_repr, Deserialize_repr, TryFrom_repr)]
#[repr(i8)]
enum OverlapInOneVariant {
    #[quarn(alternatives = [-10..0, -3])]
    A,
}

fn main() {}
