//~ ERROR[E0080] 15:32 evaluation panicked: alternative `9` of `A` equals the discriminant of `B`: evaluation of `<Equal as quarn::Deserialize<'de>>::deserialize::_` failed here
//~ ERROR[E0080] 15:32 evaluation panicked: alternative `9` of `A` equals the discriminant of `B`: evaluation of `<Equal as std::convert::TryFrom<u8>>::try_from::_` failed here
//~ ERROR[E0080] 24:29 evaluation panicked: alternative `5..=15` of `B` holds the discriminant of `C`: evaluation of `<PartlyOverlapping as quarn::Deserialize<'de>>::deserialize::_` failed here
//~ ERROR[E0080] 32:29 evaluation panicked: alternative `0..3` of `A` holds the discriminant of `Next`: evaluation of `<ImplicitDiscriminant as quarn::Deserialize<'de>>::deserialize::_` failed here
//~ ERROR[E0080] 32:29 evaluation panicked: alternative `0..3` of `A` holds the discriminant of `Other`: evaluation of `<ImplicitDiscriminant as quarn::Deserialize<'de>>::deserialize::_` failed here
//~ ERROR[E0080] 43:29 evaluation panicked: alternative `1..=255` of `A` holds the discriminant of `B`: evaluation of `_::<impl std::convert::From<u8> for HoldingFallback>::from::_` failed here
use quarn_repr::{Deserialize_repr, Into_repr, TryFrom_repr};

// An alternative that is another variant's discriminant, or a range that
// holds one, fails to compile at the alternative, once per derive that
// reads the enum.
#[derive(Deserialize_repr, TryFrom_repr)]
#[repr(u8)]
enum Equal {
    #[quarn(alternatives = [2, 9])]
    A = 1,
    B = 9,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum PartlyOverlapping {
    A = 1,
    #[quarn(alternatives = [5..=15])]
    B = 20,
    C = 12,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum ImplicitDiscriminant {
    #[quarn(alternatives = [0..3])]
    A = 5,
    #[quarn(other)]
    Other = 1,
    Next,
}

// The unit fallback's discriminant counts; a holding fallback has none.
#[derive(TryFrom_repr, Into_repr)]
#[repr(u8)]
enum HoldingFallback {
    #[quarn(alternatives = [1..=255])]
    A = 0,
    #[quarn(other)]
    Other(u8),
    B = 7,
}

fn main() {}
