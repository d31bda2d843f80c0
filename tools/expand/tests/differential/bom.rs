token_dump::dump! {
a b
}
