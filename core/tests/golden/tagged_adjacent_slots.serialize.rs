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
    impl Message {
        const __serialize_Hello: u8 = 1;
        const __serialize_Pair: u8 = Self::__serialize_Hello.wrapping_add(1);
        const __serialize_Ack: u8 = 9;
    }
    const _: () = {
        struct __Content<'a>(&'a Message);
        impl quarn::Serialize for __Content<'_> {
            #[allow(clippy::use_self)]
            fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
            where
                __S: quarn::Serializer,
            {
                let __Content(__value) = self;
                match __value {
                    Message::Hello {
                        interval: __f0,
                    }
                    => {
                        let mut __state = quarn::Serializer::serialize_struct(
                            __serializer,
                            "Hello",
                            1
                        )?;
                        quarn::ser::SerializeStruct::serialize_field::<u32>(
                            &mut __state,
                            "interval",
                            __f0
                        )?;
                        quarn::ser::SerializeStruct::end(__state)
                    }
                    Message::Pair {
                        0: __f0,
                        1: __f1,
                    }
                    => {
                        let mut __state = quarn::Serializer::serialize_tuple(__serializer, 2)?;
                        quarn::ser::SerializeTuple::serialize_element::<u8>(&mut __state, __f0)?;
                        quarn::ser::SerializeTuple::serialize_element::<bool>(&mut __state, __f1)?;
                        quarn::ser::SerializeTuple::end(__state)
                    }
                    Message::Ack {}
                    => quarn::Serializer::serialize_unit(__serializer),
                }
            }
        }
        impl quarn::Serialize for Message {
            #[allow(clippy::use_self)]
            fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
            where
                __S: quarn::Serializer,
            {
                let (__tag, __content): (u8, bool) = match self {
                    Message::Hello {
                        interval: _,
                    }
                    => (Message::__serialize_Hello, true),
                    Message::Pair {
                        0: _,
                        1: _,
                    }
                    => (Message::__serialize_Pair, true),
                    Message::Ack {}
                    => (Message::__serialize_Ack, false),
                };
                let mut __state = quarn::Serializer::serialize_struct(
                    __serializer,
                    "Message",
                    1 + __content as usize
                )?;
                quarn::ser::SerializeStruct::serialize_field(&mut __state, "op", &__tag)?;
                if __content {
                    quarn::ser::SerializeStruct::serialize_field(
                        &mut __state,
                        "d",
                        &__Content(self)
                    )?;
                }
                quarn::ser::SerializeStruct::end(__state)
            }
        }
    };
};
