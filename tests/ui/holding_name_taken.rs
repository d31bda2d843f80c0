//~ ERROR[E0592] 8:10 duplicate definitions with name `__into_A`: duplicate definitions for `__into_A`
//~ ERROR[E0034] 13:5 multiple applicable items in scope: multiple `__into_A` found
// An associated item of the user's with the name of a discriminant table's
// constant is refused as a duplicate (and its uses as ambiguous), never read
// as the variant's value.
use quarn_repr::Into_repr;

#[derive(Into_repr)]
#[repr(u8)]
enum Taken {
    #[quarn(other)]
    Unknown(u8),
    A = 1,
}

impl Taken {
    #[allow(dead_code, non_upper_case_globals)]
    const __into_A: u8 = 9;
}

fn main() {
    let _ = u8::from(Taken::Unknown(1));
}
