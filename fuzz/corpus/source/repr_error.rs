#[repr(u8, C)] #[repr(u16)] enum Größe { Ä = b'a' as u8, r#match = 0x_ff, /* c /* n */ */ Z = 1e3 as u8, }
