const _: () = {
    #[allow(dead_code)]
    struct __Tag;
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
    impl __Tag {
        const Hello: u8 = 1;
        const Beat: u8 = __Tag::Hello.wrapping_add(1);
        const Pair: u8 = __Tag::Hello.wrapping_add(2);
        const Ack: u8 = 9;
    }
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
                    quarn::ser::SerializeStruct::serialize_field(&mut __state, "interval", __f0)?;
                    quarn::ser::SerializeStruct::end(__state)
                }
                Message::Beat {
                    0: __f0
                }
                => quarn::Serialize::serialize(__f0, __serializer),
                Message::Pair {
                    0: __f0,
                    1: __f1,
                }
                => {
                    let mut __state = quarn::Serializer::serialize_tuple(__serializer, 2)?;
                    quarn::ser::SerializeTuple::serialize_element(&mut __state, __f0)?;
                    quarn::ser::SerializeTuple::serialize_element(&mut __state, __f1)?;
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
                => (__Tag::Hello, true),
                Message::Beat {
                    0: _,
                }
                => (__Tag::Beat, true),
                Message::Pair {
                    0: _,
                    1: _,
                }
                => (__Tag::Pair, true),
                Message::Ack {}
                => (__Tag::Ack, false),
            };
            let mut __state = quarn::Serializer::serialize_struct(
                __serializer,
                "Message",
                1 + __content as usize
            )?;
            quarn::ser::SerializeStruct::serialize_field(&mut __state, "op", &__tag)?;
            if __content {
                quarn::ser::SerializeStruct::serialize_field(&mut __state, "d", &__Content(self))?;
            }
            quarn::ser::SerializeStruct::end(__state)
        }
    }
};
