token_dump::dump! {
fn f<'a, 'b: 'a, T: 'static + ?Sized>(x: &'a T, y: &'_ mut &'b ()) -> &'a T where for<'c> T: 'c {}
'outer: loop { 'inner: while x { break 'outer; continue 'inner; } }
'r#a 'r#fn 'é 'é '_x '__
'a' '\'' '\\' '\u{1F600}' '"' 'é' 'x'y b'q' b'\'' '\n'z
&'a' &'a x 'a'b
}
