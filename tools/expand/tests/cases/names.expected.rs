// enum Color (cases/names.rs:5)
impl quarn::Serialize for Color {
    #[allow(clippy::use_self)]
    fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
    where
        S: quarn::Serializer
    {
        if quarn::Serializer::is_human_readable(&__serializer) {
            let __name: &str = match *self {
                Color::Red => "Red",
                Color::Green => "verde",
                Color::Blue => "Blue",
            };
            return quarn::Serializer::serialize_str(__serializer, __name);
        }
        let __value: u8 = match *self {
            Color::Red => Color::Red as u8,
            Color::Green => Color::Green as u8,
            Color::Blue => Color::Blue as u8,
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}

impl<'de> quarn::Deserialize<'de> for Color {
    #[allow(clippy::use_self)]
    fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
    where
        D: quarn::Deserializer<'de>,
    {
        struct discriminant;
        #[allow(non_upper_case_globals)]
        impl discriminant {
            const Red: u8 = Color::Red as u8;
            const Green: u8 = Color::Green as u8;
            const Blue: u8 = Color::Blue as u8;
        }
        fn __number<__E>(__value: u8) -> core::result::Result<Color, __E>
        where
            __E: quarn::de::Error,
        {
            match __value {
                discriminant::Red => core::result::Result::Ok(Color::Red),
                discriminant::Green => core::result::Result::Ok(Color::Green),
                discriminant::Blue => core::result::Result::Ok(Color::Blue),
                __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
                    "invalid value: {}, expected one of: {}, {}, {}",
                    __other,
                    discriminant::Red,
                    discriminant::Green,
                    discriminant::Blue
                ))),
            }
        }
        if quarn::Deserializer::is_human_readable(&__deserializer) {
            struct __Visitor;
            impl<'de> quarn::de::Visitor<'de> for __Visitor {
                type Value = Color;
                fn expecting(
                    &self,
                    __formatter: &mut core::fmt::Formatter<'_>
                ) -> core::fmt::Result {
                    __formatter.write_str("a name or u8 value of Color")
                }
                fn visit_u64<__E>(self, __v: u64) -> core::result::Result<Color, __E>
                where
                    __E: quarn::de::Error,
                {
                    match <u8 as core::convert::TryFrom<u64>>::try_from(__v).ok() {
                        core::option::Option::Some(__n) => __number(__n),
                        core::option::Option::None => core::result::Result::Err(
                            quarn::de::Error::invalid_value(
                                quarn::de::Unexpected::Unsigned(__v),
                                &self
                            ),
                        ),
                    }
                }
                fn visit_i64<__E>(self, __v: i64) -> core::result::Result<Color, __E>
                where
                    __E: quarn::de::Error,
                {
                    match <u8 as core::convert::TryFrom<i64>>::try_from(__v).ok() {
                        core::option::Option::Some(__n) => __number(__n),
                        core::option::Option::None => core::result::Result::Err(
                            quarn::de::Error::invalid_value(
                                quarn::de::Unexpected::Signed(__v),
                                &self
                            ),
                        ),
                    }
                }
                fn visit_str<__E>(self, __v: &str) -> core::result::Result<Color, __E>
                where
                    __E: quarn::de::Error,
                {
                    match __v {
                        "Red" => core::result::Result::Ok(Color::Red),
                        "verde" => core::result::Result::Ok(Color::Green),
                        "Blue" => core::result::Result::Ok(Color::Blue),
                        _ => match <u8 as core::str::FromStr>::from_str(__v) {
                            core::result::Result::Ok(__n) => __number(__n),
                            core::result::Result::Err(__e) => match *__e.kind() {
                                core::num::IntErrorKind::PosOverflow | core::num::IntErrorKind::NegOverflow => core::result::Result::Err(
                                    quarn::de::Error::invalid_value(
                                        quarn::de::Unexpected::Str(__v),
                                        &self
                                    ),
                                ),
                                _ => {
                                    const __NAMES: &[&str] = &["Red", "verde", "Blue",];
                                    core::result::Result::Err(quarn::de::Error::unknown_variant(
                                        __v,
                                        __NAMES
                                    ))
                                },
                            },
                        },
                    }
                }
            }
            return quarn::Deserializer::deserialize_any(__deserializer, __Visitor);
        }
        __number(<u8 as quarn::Deserialize>::deserialize(__deserializer)?)
    }
}

// enum Token (cases/names.rs:11)
const _: () = {
    #[doc(hidden)]
    #[allow(
        dead_code,
        deprecated,
        non_upper_case_globals,
        overflowing_literals,
        unused_parens,
        clippy::all,
        clippy::nursery,
        clippy::pedantic,
        clippy::restriction
    )]
    impl Token {
        const __serialize_LeftParen: i128 = -1;
        const __serialize_type: i128 = Self::__serialize_LeftParen.wrapping_add(1);
        const __serialize_Unknown: i128 = Self::__serialize_LeftParen.wrapping_add(2);
    }
    impl quarn::Serialize for Token {
        #[allow(clippy::use_self)]
        fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
        where
            S: quarn::Serializer
        {
            if quarn::Serializer::is_human_readable(&__serializer) {
                let __name: &str = match *self {
                    Token::LeftParen => "left_paren",
                    Token::r#type => "type",
                    Token::Unknown(
                        __held
                    ) => return quarn::Serialize::serialize(&__held, __serializer),
                };
                return quarn::Serializer::serialize_str(__serializer, __name);
            }
            let __value: i128 = match *self {
                Token::LeftParen => Token::__serialize_LeftParen,
                Token::r#type => Token::__serialize_type,
                Token::Unknown(__held) => __held,
            };
            quarn::Serialize::serialize(&__value, __serializer)
        }
    }
};

const _: () = {
    #[doc(hidden)]
    #[allow(
        dead_code,
        deprecated,
        non_upper_case_globals,
        overflowing_literals,
        unused_parens,
        clippy::all,
        clippy::nursery,
        clippy::pedantic,
        clippy::restriction
    )]
    impl Token {
        const __deserialize_LeftParen: i128 = -1;
        const __deserialize_type: i128 = Self::__deserialize_LeftParen.wrapping_add(1);
        const __deserialize_Unknown: i128 = Self::__deserialize_LeftParen.wrapping_add(2);
    }
    impl<'de> quarn::Deserialize<'de> for Token {
        #[allow(clippy::use_self)]
        fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
        where
            D: quarn::Deserializer<'de>,
        {
            fn __number<__E>(__value: i128) -> core::result::Result<Token, __E>
            where
                __E: quarn::de::Error,
            {
                match __value {
                    Token::__deserialize_LeftParen => core::result::Result::Ok(Token::LeftParen),
                    Token::__deserialize_type => core::result::Result::Ok(Token::r#type),
                    __other => core::result::Result::Ok(Token::Unknown(__other)),
                }
            }
            if quarn::Deserializer::is_human_readable(&__deserializer) {
                struct __Visitor;
                impl<'de> quarn::de::Visitor<'de> for __Visitor {
                    type Value = Token;
                    fn expecting(
                        &self,
                        __formatter: &mut core::fmt::Formatter<'_>
                    ) -> core::fmt::Result {
                        __formatter.write_str("a name or i128 value of Token")
                    }
                    fn visit_u64<__E>(self, __v: u64) -> core::result::Result<Token, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <i128 as core::convert::TryFrom<u64>>::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(
                                    quarn::de::Unexpected::Unsigned(__v),
                                    &self
                                ),
                            ),
                        }
                    }
                    fn visit_i64<__E>(self, __v: i64) -> core::result::Result<Token, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <i128 as core::convert::TryFrom<i64>>::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(
                                    quarn::de::Unexpected::Signed(__v),
                                    &self
                                ),
                            ),
                        }
                    }
                    fn visit_u128<__E>(self, __v: u128) -> core::result::Result<Token, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <i128 as core::convert::TryFrom<u128>>::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(
                                    quarn::de::Unexpected::Other("integer out of range"),
                                    &self
                                ),
                            ),
                        }
                    }
                    fn visit_i128<__E>(self, __v: i128) -> core::result::Result<Token, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match <i128 as core::convert::TryFrom<i128>>::try_from(__v).ok() {
                            core::option::Option::Some(__n) => __number(__n),
                            core::option::Option::None => core::result::Result::Err(
                                quarn::de::Error::invalid_value(
                                    quarn::de::Unexpected::Other("integer out of range"),
                                    &self
                                ),
                            ),
                        }
                    }
                    fn visit_str<__E>(self, __v: &str) -> core::result::Result<Token, __E>
                    where
                        __E: quarn::de::Error,
                    {
                        match __v {
                            "left_paren" => core::result::Result::Ok(Token::LeftParen),
                            "type" => core::result::Result::Ok(Token::r#type),
                            _ => match <i128 as core::str::FromStr>::from_str(__v) {
                                core::result::Result::Ok(__n) => __number(__n),
                                core::result::Result::Err(__e) => match *__e.kind() {
                                    core::num::IntErrorKind::PosOverflow | core::num::IntErrorKind::NegOverflow => core::result::Result::Err(
                                        quarn::de::Error::invalid_value(
                                            quarn::de::Unexpected::Str(__v),
                                            &self
                                        ),
                                    ),
                                    _ => {
                                        const __NAMES: &[&str] = &["left_paren", "type",];
                                        core::result::Result::Err(quarn::de::Error::unknown_variant(
                                            __v,
                                            __NAMES
                                        ))
                                    },
                                },
                            },
                        }
                    }
                }
                return quarn::Deserializer::deserialize_any(__deserializer, __Visitor);
            }
            __number(<i128 as quarn::Deserialize>::deserialize(__deserializer)?)
        }
    }
};
