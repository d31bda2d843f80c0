//~ ERROR 9:29 literal out of range for `i8`: this value does not fit into the type `i8` whose range is `-128..=127`
use quarn_repr::Deserialize_repr;

// A negative literal below the repr's range is refused as the compiler
// refuses it in a pattern.
#[derive(Deserialize_repr)]
#[repr(i8)]
enum Signed {
    #[quarn(alternatives = [-129..-100])]
    A = 1,
}

fn main() {}
