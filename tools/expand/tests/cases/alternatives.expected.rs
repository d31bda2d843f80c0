impl quarn::Serialize for Kind {
    #[allow(clippy::use_self)]
    fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
    where
        S: quarn::Serializer
    {
        let __value: u8 = match *self {
            Kind::A => Kind::A as u8,
            Kind::B => Kind::B as u8,
            Kind::C => Kind::C as u8,
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}

impl<'de> quarn::Deserialize<'de> for Kind {
    #[allow(clippy::use_self)]
    fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
    where
        D: quarn::Deserializer<'de>,
    {
        struct discriminant;
        #[allow(non_upper_case_globals)]
        impl discriminant {
            const A: u8 = Kind::A as u8;
            const B: u8 = Kind::B as u8;
            const C: u8 = Kind::C as u8;
        }
        const _: () = match discriminant::A {
            10..=12 => core::panic!("alternative `10..=12` of `B` holds the discriminant of `A`"),
            20 => core::panic!("alternative `20` of `B` equals the discriminant of `A`"),
            _ => {}
        };
        const _: () = match discriminant::B {
            2 => core::panic!("alternative `2` of `A` equals the discriminant of `B`"),
            3 => core::panic!("alternative `3` of `A` equals the discriminant of `B`"),
            _ => {}
        };
        const _: () = match discriminant::C {
            2 => core::panic!("alternative `2` of `A` equals the discriminant of `C`"),
            3 => core::panic!("alternative `3` of `A` equals the discriminant of `C`"),
            10..=12 => core::panic!("alternative `10..=12` of `B` holds the discriminant of `C`"),
            20 => core::panic!("alternative `20` of `B` equals the discriminant of `C`"),
            _ => {}
        };
        match <u8 as quarn::Deserialize>::deserialize(__deserializer)? {
            discriminant::A => core::result::Result::Ok(Kind::A),
            discriminant::B => core::result::Result::Ok(Kind::B),
            discriminant::C => core::result::Result::Ok(Kind::C),
            #[allow(unreachable_patterns, clippy::manual_range_patterns)]
            2 | 3 => core::result::Result::Ok(Kind::A),
            #[allow(unreachable_patterns, clippy::manual_range_patterns)]
            10..=12 | 20 => core::result::Result::Ok(Kind::B),
            __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
                "invalid value: {}, expected one of: {}, 2, 3, {}, 10..=12, 20, {}",
                __other,
                discriminant::A,
                discriminant::B,
                discriminant::C
            ))),
        }
    }
}

impl core::convert::From<Kind> for u8 {
    #[allow(clippy::use_self)]
    fn from(__value: Kind) -> Self {
        __value as u8
    }
}

impl core::convert::TryFrom<u8> for Kind {
    type Error = u8;
    #[allow(clippy::use_self)]
    fn try_from(__value: u8) -> core::result::Result<Self, Self::Error> {
        struct discriminant;
        #[allow(non_upper_case_globals)]
        impl discriminant {
            const A: u8 = Kind::A as u8;
            const B: u8 = Kind::B as u8;
            const C: u8 = Kind::C as u8;
        }
        const _: () = match discriminant::A {
            10..=12 => core::panic!("alternative `10..=12` of `B` holds the discriminant of `A`"),
            20 => core::panic!("alternative `20` of `B` equals the discriminant of `A`"),
            _ => {}
        };
        const _: () = match discriminant::B {
            2 => core::panic!("alternative `2` of `A` equals the discriminant of `B`"),
            3 => core::panic!("alternative `3` of `A` equals the discriminant of `B`"),
            _ => {}
        };
        const _: () = match discriminant::C {
            2 => core::panic!("alternative `2` of `A` equals the discriminant of `C`"),
            3 => core::panic!("alternative `3` of `A` equals the discriminant of `C`"),
            10..=12 => core::panic!("alternative `10..=12` of `B` holds the discriminant of `C`"),
            20 => core::panic!("alternative `20` of `B` equals the discriminant of `C`"),
            _ => {}
        };
        match __value {
            discriminant::A => core::result::Result::Ok(Kind::A),
            discriminant::B => core::result::Result::Ok(Kind::B),
            discriminant::C => core::result::Result::Ok(Kind::C),
            #[allow(unreachable_patterns, clippy::manual_range_patterns)]
            2 | 3 => core::result::Result::Ok(Kind::A),
            #[allow(unreachable_patterns, clippy::manual_range_patterns)]
            10..=12 | 20 => core::result::Result::Ok(Kind::B),
            __other => core::result::Result::Err(__other),
        }
    }
}
