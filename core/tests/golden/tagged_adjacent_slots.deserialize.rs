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
        const __deserialize_Hello: u8 = 1;
        const __deserialize_Pair: u8 = Self::__deserialize_Hello.wrapping_add(1);
        const __deserialize_Ack: u8 = 9;
    }
    const _: () = {
        #[inline]
        fn __known(__value: u8) -> bool {
            core::matches!(
                __value,
                Message::__deserialize_Hello | Message::__deserialize_Pair | Message::__deserialize_Ack
            )
        }
        #[cold]
        #[inline(never)]
        fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
            const __ACCEPTED: &[u8] = &[Message::__deserialize_Hello, Message::__deserialize_Pair, Message::__deserialize_Ack,];
            struct __Accepted;
            impl core::fmt::Display for __Accepted {
                fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                    let mut __separator = "";
                    for __accepted in __ACCEPTED {
                        __f.write_str(__separator)?;
                        __separator = ", ";
                        core::fmt::Display::fmt(__accepted, __f)?;
                    }
                    core::result::Result::Ok(())
                }
            }
            __E::custom(format_args!(
                "invalid value: {}, expected one of: {}",
                __value,
                __Accepted
            ))
        }
        enum __Key {
            Tag,
            Content,
            F0,
            Other,
        }
        struct __KeyVisitor;
        impl<'de> quarn::de::Visitor<'de> for __KeyVisitor {
            type Value = __Key;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("a field name")
            }
            #[inline]
            fn visit_str<__E>(self, __value: &str) -> core::result::Result<__Key, __E>
            where
                __E: quarn::de::Error,
            {
                core::result::Result::Ok(match __value {
                    "op" => __Key::Tag,
                    "d" => __Key::Content,
                    "interval" => __Key::F0,
                    _ => __Key::Other,
                })
            }
        }
        impl<'de> quarn::Deserialize<'de> for __Key {
            #[inline]
            fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_identifier(__deserializer, __KeyVisitor)
            }
        }
        struct __Slots {
            __f0: core::option::Option<u32>,
            __p0: core::option::Option<u8>,
            __p1: core::option::Option<bool>,
            __by_place: bool,
        }
        impl __Slots {
            fn new() -> Self {
                __Slots {
                    __f0: core::option::Option::None,
                    __p0: core::option::Option::None,
                    __p1: core::option::Option::None,
                    __by_place: false,
                }
            }
            fn read<'de, __A>(
                &mut self,
                __map: &mut __A,
                __key: __Key,
                __tag: core::option::Option<u8>,
            ) -> core::result::Result<(), __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                match __key {
                    __Key::F0 if __tag.map_or(
                        true,
                        | __t | core::matches!(__t, Message::__deserialize_Hello)
                    ) => {
                        if self.__f0.is_some() {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "interval"
                            ));
                        }
                        self.__f0 = core::option::Option::Some(
                            quarn::de::MapAccess::next_value::<u32>(__map)?
                        );
                    }
                    _ => {
                        quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(__map)?;
                    }
                }
                core::result::Result::Ok(())
            }
            fn build<__E>(self, __tag: u8) -> core::result::Result<Message, __E>
            where
                __E: quarn::de::Error,
            {
                match __tag {
                    Message::__deserialize_Hello => {
                        if self.__by_place {
                            return core::result::Result::Err(__E::invalid_type(
                                quarn::de::Unexpected::Seq,
                                &"the variant's fields as a map, or the tag before them",
                            ));
                        }
                        core::result::Result::Ok(Message::Hello {
                            interval: match self.__f0 {
                                core::option::Option::Some(__value) => __value,
                                core::option::Option::None => return core::result::Result::Err(__E::missing_field(
                                    "interval"
                                )),
                            },
                        })
                    }
                    Message::__deserialize_Pair => {
                        if !self.__by_place {
                            return core::result::Result::Err(__E::invalid_type(
                                quarn::de::Unexpected::Map,
                                &"tuple variant Message::Pair with 2 elements",
                            ));
                        }
                        core::result::Result::Ok(Message::Pair {
                            0: match self.__p0 {
                                core::option::Option::Some(__value) => __value,
                                core::option::Option::None => {
                                    return core::result::Result::Err(__E::invalid_length(
                                        0,
                                        &"tuple variant Message::Pair with 2 elements"
                                    ));
                                }
                            },
                            1: match self.__p1 {
                                core::option::Option::Some(__value) => __value,
                                core::option::Option::None => {
                                    return core::result::Result::Err(__E::invalid_length(
                                        1,
                                        &"tuple variant Message::Pair with 2 elements"
                                    ));
                                }
                            },
                        })
                    }
                    Message::__deserialize_Ack => {
                        let __read = if self.__by_place {
                            quarn::de::Unexpected::Seq
                        } else {
                            quarn::de::Unexpected::Map
                        };
                        core::result::Result::Err(__E::invalid_type(__read, &"null"))
                    }
                    _ => core::result::Result::Err(__unknown(__tag)),
                }
            }
        }
        struct __Direct {
            tag: u8,
        }
        impl __Direct {
            #[inline]
            fn read<'de, __A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                match self.tag {
                    Message::__deserialize_Hello => {
                        let mut __f0: core::option::Option<u32> = core::option::Option::None;
                        while let core::option::Option::Some(
                            __key
                        ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                            match __key {
                                __Key::F0 => {
                                    if __f0.is_some() {
                                        return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                            "interval"
                                        ));
                                    }
                                    __f0 = core::option::Option::Some(
                                        quarn::de::MapAccess::next_value::<u32>(&mut __map)?
                                    );
                                }
                                _ => {
                                    quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
                                        &mut __map
                                    )?;
                                }
                            }
                        }
                        core::result::Result::Ok(Message::Hello {
                            interval: match __f0 {
                                core::option::Option::Some(__value) => __value,
                                core::option::Option::None => {
                                    return core::result::Result::Err(quarn::de::Error::missing_field(
                                        "interval"
                                    ));
                                }
                            },
                        })
                    }
                    Message::__deserialize_Pair => core::result::Result::Err(quarn::de::Error::invalid_type(
                        quarn::de::Unexpected::Map,
                        &"tuple variant Message::Pair with 2 elements",
                    )),
                    _ => core::result::Result::Err(quarn::de::Error::invalid_type(
                        quarn::de::Unexpected::Map,
                        &"the variant's content",
                    )),
                }
            }
        }
        fn __absent<__E: quarn::de::Error>(__tag: u8) -> core::result::Result<Message, __E> {
            match __tag {
                Message::__deserialize_Ack => core::result::Result::Ok(Message::Ack {}),
                _ => core::result::Result::Err(__E::missing_field("d")),
            }
        }
        struct __ContentSeed {
            tag: u8,
        }
        impl<'de> quarn::de::DeserializeSeed<'de> for __ContentSeed {
            type Value = Message;
            #[inline]
            fn deserialize<__D>(
                self,
                __deserializer: __D
            ) -> core::result::Result<Message, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                match self.tag {
                    Message::__deserialize_Hello => quarn::Deserializer::deserialize_struct(__deserializer, "Hello", &["interval",], __Fields {
                        tag: self.tag
                    },),
                    Message::__deserialize_Pair => quarn::Deserializer::deserialize_tuple(__deserializer, 2, __Fields {
                        tag: self.tag
                    }),
                    Message::__deserialize_Ack => {
                        quarn::Deserializer::deserialize_any(__deserializer, __Unit)?;
                        core::result::Result::Ok(Message::Ack {})
                    }
                    _ => core::result::Result::Err(__unknown(self.tag)),
                }
            }
        }
        #[allow(dead_code)]
        struct __Unit;
        impl<'de> quarn::de::Visitor<'de> for __Unit {
            type Value = ();
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("null")
            }
            fn visit_unit<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
                core::result::Result::Ok(())
            }
            fn visit_none<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
                core::result::Result::Ok(())
            }
        }
        impl<'de> quarn::de::DeserializeSeed<'de> for __Unit {
            type Value = ();
            fn deserialize<__D>(self, __deserializer: __D) -> core::result::Result<(), __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_unit(__deserializer, self)
            }
        }
        #[allow(dead_code)]
        struct __Fields {
            tag: u8,
        }
        impl<'de> quarn::de::Visitor<'de> for __Fields {
            type Value = Message;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str(match self.tag {
                    Message::__deserialize_Hello => "struct variant Message::Hello",
                    Message::__deserialize_Pair => "tuple variant Message::Pair with 2 elements",
                    _ => "the variant's content",
                })
            }
            #[inline]
            fn visit_map<__A>(self, __map: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                __Direct {
                    tag: self.tag
                }.read(__map)
            }
            #[inline]
            fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::SeqAccess<'de>,
            {
                match self.tag {
                    Message::__deserialize_Hello => core::result::Result::Ok(Message::Hello {
                        interval: match quarn::de::SeqAccess::next_element::<u32>(&mut __seq)? {
                            core::option::Option::Some(__value) => __value,
                            core::option::Option::None => {
                                return core::result::Result::Err(quarn::de::Error::invalid_length(
                                    0,
                                    &self
                                ));
                            }
                        },
                    }),
                    Message::__deserialize_Pair => core::result::Result::Ok(Message::Pair {
                        0: match quarn::de::SeqAccess::next_element::<u8>(&mut __seq)? {
                            core::option::Option::Some(__value) => __value,
                            core::option::Option::None => {
                                return core::result::Result::Err(quarn::de::Error::invalid_length(
                                    0,
                                    &self
                                ));
                            }
                        },
                        1: match quarn::de::SeqAccess::next_element::<bool>(&mut __seq)? {
                            core::option::Option::Some(__value) => __value,
                            core::option::Option::None => {
                                return core::result::Result::Err(quarn::de::Error::invalid_length(
                                    1,
                                    &self
                                ));
                            }
                        },
                    }),
                    _ => core::result::Result::Err(quarn::de::Error::invalid_type(
                        quarn::de::Unexpected::Seq,
                        &self,
                    )),
                }
            }
        }
        struct __Early<'a> {
            slots: &'a mut __Slots,
        }
        impl __Early<'_> {
            #[inline(never)]
            fn rest<'de, __A>(mut __map: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                let mut __slots = __Slots::new();
                let __fields = quarn::de::MapAccess::next_value_seed(&mut __map, __Early {
                    slots: &mut __slots
                })?;
                let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
                while let core::option::Option::Some(
                    __key
                ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                    match __key {
                        __Key::Tag => {
                            if __tag_read.is_some() {
                                return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                    "op"
                                ));
                            }
                            let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
                            if !__known(__tag) {
                                return core::result::Result::Err(__unknown(__tag));
                            }
                            __tag_read = core::option::Option::Some(__tag);
                        }
                        __Key::Content => {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "d"
                            ));
                        }
                        _ => {
                            quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
                        }
                    }
                }
                match __tag_read {
                    core::option::Option::Some(__tag) if __fields => __slots.build(__tag),
                    core::option::Option::Some(__tag) => Self::null(__tag),
                    core::option::Option::None => {
                        core::result::Result::Err(quarn::de::Error::missing_field("op"))
                    }
                }
            }
            fn null<__E: quarn::de::Error>(__tag: u8) -> core::result::Result<Message, __E> {
                match __tag {
                    Message::__deserialize_Ack => core::result::Result::Ok(Message::Ack {}),
                    Message::__deserialize_Hello => core::result::Result::Err(__E::invalid_type(
                        quarn::de::Unexpected::Unit,
                        &"struct variant Message::Hello",
                    )),
                    Message::__deserialize_Pair => core::result::Result::Err(__E::invalid_type(
                        quarn::de::Unexpected::Unit,
                        &"tuple variant Message::Pair with 2 elements",
                    )),
                    _ => core::result::Result::Err(__E::invalid_type(
                        quarn::de::Unexpected::Unit,
                        &"the variant's content",
                    )),
                }
            }
        }
        impl<'de> quarn::de::DeserializeSeed<'de> for __Early<'_> {
            type Value = bool;
            fn deserialize<__D>(self, __deserializer: __D) -> core::result::Result<bool, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_any(__deserializer, self)
            }
        }
        impl<'de> quarn::de::Visitor<'de> for __Early<'_> {
            type Value = bool;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("the fields of a struct or tuple variant, or null")
            }
            fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<bool, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                while let core::option::Option::Some(
                    __key
                ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                    self.slots.read(&mut __map, __key, core::option::Option::None)?;
                }
                core::result::Result::Ok(true)
            }
            fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<bool, __A::Error>
            where
                __A: quarn::de::SeqAccess<'de>,
            {
                self.slots.__by_place = true;
                self.slots.__p0 = quarn::de::SeqAccess::next_element::<u8>(&mut __seq)?;
                if self.slots.__p0.is_none() {
                    return core::result::Result::Ok(true);
                }
                self.slots.__p1 = quarn::de::SeqAccess::next_element::<bool>(&mut __seq)?;
                if self.slots.__p1.is_none() {
                    return core::result::Result::Ok(true);
                }
                core::result::Result::Ok(true)
            }
            fn visit_unit<__E: quarn::de::Error>(self) -> core::result::Result<bool, __E> {
                core::result::Result::Ok(false)
            }
            fn visit_none<__E: quarn::de::Error>(self) -> core::result::Result<bool, __E> {
                core::result::Result::Ok(false)
            }
        }
        #[inline(never)]
        fn __later<'de, __A>(
            mut __map: __A,
            mut __next: core::option::Option<__Key>,
        ) -> core::result::Result<Message, __A::Error>
        where
            __A: quarn::de::MapAccess<'de>,
        {
            let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
            let mut __value: core::option::Option<Message> = core::option::Option::None;
            while let core::option::Option::Some(__key) = __next {
                match __key {
                    __Key::Tag => {
                        if __tag_read.is_some() {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "op"
                            ));
                        }
                        let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
                        if !__known(__tag) {
                            return core::result::Result::Err(__unknown(__tag));
                        }
                        __tag_read = core::option::Option::Some(__tag);
                    }
                    __Key::Content => {
                        if __value.is_some() {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "d"
                            ));
                        }
                        match __tag_read {
                            core::option::Option::Some(__tag) => {
                                __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
                                    tag: __tag
                                },)?,);
                            }
                            core::option::Option::None => return __Early::rest(__map),
                        }
                    }
                    _ => {
                        quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
                    }
                }
                __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
            }
            let __tag = match __tag_read {
                core::option::Option::Some(__tag) => __tag,
                core::option::Option::None => {
                    return core::result::Result::Err(quarn::de::Error::missing_field("op"));
                }
            };
            match __value {
                core::option::Option::Some(__value) => core::result::Result::Ok(__value),
                core::option::Option::None => __absent(__tag),
            }
        }
        struct __Visitor;
        impl<'de> quarn::de::Visitor<'de> for __Visitor {
            type Value = Message;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("enum Message")
            }
            #[inline]
            fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                let mut __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
                if let core::option::Option::Some(__Key::Tag) = __next {
                    let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
                    if !__known(__tag) {
                        return core::result::Result::Err(__unknown(__tag));
                    }
                    let mut __value: core::option::Option<Message> = core::option::Option::None;
                    while let core::option::Option::Some(
                        __key
                    ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                        match __key {
                            __Key::Tag => {
                                return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                    "op"
                                ));
                            }
                            __Key::Content => {
                                if __value.is_some() {
                                    return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                        "d"
                                    ));
                                }
                                __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
                                    tag: __tag
                                },)?);
                            }
                            _ => {
                                quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
                                    &mut __map
                                )?;
                            }
                        }
                    }
                    return match __value {
                        core::option::Option::Some(__value) => core::result::Result::Ok(__value),
                        core::option::Option::None => __absent(__tag),
                    };
                }
                __later(__map, __next)
            }
            #[inline]
            fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::SeqAccess<'de>,
            {
                let __tag: u8 = match quarn::de::SeqAccess::next_element(&mut __seq)? {
                    core::option::Option::Some(__tag) => __tag,
                    core::option::Option::None => {
                        return core::result::Result::Err(quarn::de::Error::invalid_length(
                            0,
                            &self
                        ));
                    }
                };
                if !__known(__tag) {
                    return core::result::Result::Err(__unknown(__tag));
                }
                match __tag {
                    Message::__deserialize_Ack => {
                        quarn::de::SeqAccess::next_element_seed(&mut __seq, __Unit)?;
                        core::result::Result::Ok(Message::Ack {})
                    }
                    _ => match quarn::de::SeqAccess::next_element_seed(&mut __seq, __ContentSeed {
                        tag: __tag
                    })? {
                        core::option::Option::Some(__value) => core::result::Result::Ok(__value),
                        core::option::Option::None => {
                            core::result::Result::Err(quarn::de::Error::invalid_length(1, &self))
                        }
                    },
                }
            }
        }
        impl<'de> quarn::Deserialize<'de> for Message {
            #[inline]
            fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_struct(
                    __deserializer,
                    "Message",
                    &["op", "d",],
                    __Visitor,
                )
            }
        }
    };
};
