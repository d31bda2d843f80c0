token_dump::dump! {
0 1 00 007 1_000 1_000_i64 0x_ff_u8 0xABCDEF 0o7 0o_17 0b1010 0b_1_0 7usize 1u8 255u8 1i128
1.0 1. 1e10 1E+10 1e-3 2.5E-3f64 1.0f32 1f32 1_0.0_1 1e1_0 0.1e2f32 1.5e+7_f64
1..2 1.max(2) 1.0.0 1.e3 x.0.1 -5 - 5 1.0.foo 0.1.2 t.0 t.1.2
"" "a" "a\"b\\" "\n\r\t\0\\\'\"" "\x41\x7f" "\u{e9}\u{1_F600}\u{10FFFF}" "é日" "s"suffix
"one \
    two" "line
break" "crlf
inside" "tab	here"
r"raw \n" r#"hash "quote""# r##"two "# hashes"## r"" br"bytes" br#"b"# r"é"
b"bytes\x00\xff\n" b"" b'a' b'\x80' b'\\' b'"'
c"c str" c"\u{e9}\xff" cr"raw c" cr#"c#"# c""
'c'suffix b'x'suffix "string"i32 1.0e5abc 1e5_000
}
