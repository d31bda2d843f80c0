struct S { a: u8 }; "unterminated \
 r#"raw"# b"\x00" '\u{1F600}' 1.0e-5f64 // comment
/** doc */ union