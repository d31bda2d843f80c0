impl quarn::Serialize for Level {
    #[allow(clippy::use_self)]
    fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
    where
        S: quarn::Serializer
    {
        let __value: u8 = match *self {
            Level::Größe => Level::Größe as u8,
            Level::r#Low => Level::r#Low as u8,
            Level::High => Level::High as u8,
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}

impl<'de> quarn::Deserialize<'de> for Level {
    #[allow(clippy::use_self)]
    fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
    where
        D: quarn::Deserializer<'de>,
    {
        struct discriminant;
        #[allow(non_upper_case_globals)]
        impl discriminant {
            const Größe: u8 = Level::Größe as u8;
            const r#Low: u8 = Level::r#Low as u8;
            const High: u8 = Level::High as u8;
        }
        match <u8 as quarn::Deserialize>::deserialize(__deserializer)? {
            discriminant::Größe => core::result::Result::Ok(Level::Größe),
            discriminant::r#Low => core::result::Result::Ok(Level::r#Low),
            discriminant::High => core::result::Result::Ok(Level::High),
            __other => core::result::Result::Ok(Level::High),
        }
    }
}
