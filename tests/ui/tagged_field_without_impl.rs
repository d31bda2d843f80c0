//~ ERROR[E0277] 17:24 the trait bound `NoWire: Serialize` is not satisfied: unsatisfied trait bound
//~ ERROR[E0277] 17:24 the trait bound `NoWire: Deserialize<'_>` is not satisfied: unsatisfied trait bound
//~ ERROR[E0277] 17:24 the trait bound `NoWire: Deserialize<'_>` is not satisfied: unsatisfied trait bound
//~ ERROR[E0277] 18:10 the trait bound `NoWire: Serialize` is not satisfied: unsatisfied trait bound
//~ ERROR[E0277] 18:10 the trait bound `NoWire: Deserialize<'_>` is not satisfied: unsatisfied trait bound
// A field type without the framework's traits is reported at the field,
// once for each way the derives write or read it (a struct variant's
// fields are read from a map and from a sequence), not at the derives.
use quarn_repr::{Deserialize_repr, Serialize_repr};

pub struct NoWire;

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "c")]
pub enum Message {
    Hello { ok: u8, x: NoWire },
    Beat(NoWire),
}

fn main() {}
