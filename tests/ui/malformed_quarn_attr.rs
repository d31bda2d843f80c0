//~ ERROR 10:19 expected `,`
//~ ERROR 19:5 must be a unit variant
//~ ERROR 28:21 unexpected end of input, expected literal
//~ ERROR 35:20 unexpected end of input, expected identifier
use quarn_repr::Deserialize_repr;

#[derive(Deserialize_repr)]
#[repr(u8)]
enum BeforeTuple {
    #[quarn(other other)]
    A,
    B(u8),
}

// The tuple variant comes first and ends the parse.
#[derive(Deserialize_repr)]
#[repr(u8)]
enum AfterTuple {
    B(u8),
    #[quarn(other other)]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum MissingValue {
    A,
    #[quarn(other = )]
    B,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum DanglingPath {
    #[quarn(inner::)]
    A,
}

fn main() {}
