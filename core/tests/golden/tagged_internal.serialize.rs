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
    impl Event {
        const __serialize_Created: u8 = 1;
        const __serialize_Ping: u8 = Self::__serialize_Created.wrapping_add(1);
    }
    impl quarn::Serialize for Event {
        #[allow(clippy::use_self)]
        fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
        where
            __S: quarn::Serializer,
        {
            match self {
                Event::Created {
                    id: __f0,
                }
                => {
                    let mut __state = quarn::Serializer::serialize_struct(
                        __serializer,
                        "Event",
                        2
                    )?;
                    quarn::ser::SerializeStruct::serialize_field(
                        &mut __state,
                        "type",
                        &Event::__serialize_Created
                    )?;
                    quarn::ser::SerializeStruct::serialize_field::<u32>(&mut __state, "id", __f0)?;
                    quarn::ser::SerializeStruct::end(__state)
                }
                Event::Ping {}
                => {
                    let mut __state = quarn::Serializer::serialize_struct(
                        __serializer,
                        "Event",
                        1
                    )?;
                    quarn::ser::SerializeStruct::serialize_field(
                        &mut __state,
                        "type",
                        &Event::__serialize_Ping
                    )?;
                    quarn::ser::SerializeStruct::end(__state)
                }
            }
        }
    }
};
