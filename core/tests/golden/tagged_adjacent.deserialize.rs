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
        const __deserialize_Beat: u8 = Self::__deserialize_Hello.wrapping_add(1);
        const __deserialize_Pair: u8 = Self::__deserialize_Hello.wrapping_add(2);
        const __deserialize_Ack: u8 = 9;
    }
    const _: () = {
        #[inline]
        fn __known(__value: u8) -> bool {
            core::matches!(
                __value,
                Message::__deserialize_Hello | Message::__deserialize_Beat | Message::__deserialize_Pair | Message::__deserialize_Ack
            )
        }
        #[cold]
        #[inline(never)]
        fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
            const __ACCEPTED: &[u8] = &[Message::__deserialize_Hello, Message::__deserialize_Beat, Message::__deserialize_Pair, Message::__deserialize_Ack,];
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
                    Message::__deserialize_Beat => core::result::Result::Ok(Message::Beat(
                        <u64 as quarn::Deserialize>::deserialize(__deserializer)?,
                    )),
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
        extern crate alloc as __alloc;
        struct __Early;
        impl __Early {
            #[inline(never)]
            fn rest<'de, __A>(mut __map: __A) -> core::result::Result<Message, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                let (
                    __content,
                    __readable
                ) = quarn::de::MapAccess::next_value_seed(&mut __map, __Early)?;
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
                    core::option::Option::Some(__tag) => quarn::de::DeserializeSeed::deserialize(__ContentSeed {
                        tag: __tag
                    }, __Replay::new(__content, __readable),),
                    core::option::Option::None => {
                        core::result::Result::Err(quarn::de::Error::missing_field("op"))
                    }
                }
            }
        }
        impl<'de> quarn::de::DeserializeSeed<'de> for __Early {
            type Value = (__Buffered<'de>, bool);
            fn deserialize<__D>(
                self,
                __deserializer: __D,
            ) -> core::result::Result<(__Buffered<'de>, bool), __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                let __readable = quarn::Deserializer::is_human_readable(&__deserializer);
                let __content = quarn::Deserializer::deserialize_any(__deserializer, __Capture)?;
                core::result::Result::Ok((__content, __readable))
            }
        }
        enum __Buffered<'de> {
            Bool(bool),
            U64(u64),
            I64(i64),
            U128(u128),
            I128(i128),
            F64(f64),
            Str(&'de str),
            String(__alloc::string::String),
            Bytes(__alloc::vec::Vec<u8>),
            Unit,
            Seq(__alloc::vec::Vec<__Buffered<'de>>),
            Map(__alloc::vec::Vec<(__Buffered<'de>, __Buffered<'de>)>),
        }
        impl<'de> quarn::Deserialize<'de> for __Buffered<'de> {
            fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_any(__deserializer, __Capture)
            }
        }
        struct __Capture;
        impl<'de> quarn::de::Visitor<'de> for __Capture {
            type Value = __Buffered<'de>;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("any value")
            }
            fn visit_bool<__E: quarn::de::Error>(
                self,
                __v: bool
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::Bool(__v))
            }
            fn visit_u64<__E: quarn::de::Error>(
                self,
                __v: u64
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::U64(__v))
            }
            fn visit_i64<__E: quarn::de::Error>(
                self,
                __v: i64
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::I64(__v))
            }
            fn visit_u128<__E: quarn::de::Error>(
                self,
                __v: u128
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::U128(__v))
            }
            fn visit_i128<__E: quarn::de::Error>(
                self,
                __v: i128
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::I128(__v))
            }
            fn visit_f64<__E: quarn::de::Error>(
                self,
                __v: f64
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::F64(__v))
            }
            fn visit_str<__E: quarn::de::Error>(
                self,
                __v: &str
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::String(__alloc::string::String::from(__v)))
            }
            fn visit_borrowed_str<__E: quarn::de::Error>(
                self,
                __v: &'de str,
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::Str(__v))
            }
            fn visit_bytes<__E: quarn::de::Error>(
                self,
                __v: &[u8]
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::Bytes(__alloc::vec::Vec::from(__v)))
            }
            fn visit_unit<__E: quarn::de::Error>(
                self
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::Unit)
            }
            fn visit_none<__E: quarn::de::Error>(
                self
            ) -> core::result::Result<__Buffered<'de>, __E> {
                core::result::Result::Ok(__Buffered::Unit)
            }
            fn visit_seq<__A>(
                self,
                mut __seq: __A
            ) -> core::result::Result<__Buffered<'de>, __A::Error>
            where
                __A: quarn::de::SeqAccess<'de>,
            {
                let mut __elements = __alloc::vec::Vec::new();
                while let core::option::Option::Some(
                    __element
                ) = quarn::de::SeqAccess::next_element(&mut __seq)? {
                    __elements.push(__element);
                }
                core::result::Result::Ok(__Buffered::Seq(__elements))
            }
            fn visit_map<__A>(
                self,
                mut __map: __A
            ) -> core::result::Result<__Buffered<'de>, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                let mut __entries = __alloc::vec::Vec::new();
                while let core::option::Option::Some(
                    __key
                ) = quarn::de::MapAccess::next_key(&mut __map)? {
                    __entries.push((__key, quarn::de::MapAccess::next_value(&mut __map)?));
                }
                core::result::Result::Ok(__Buffered::Map(__entries))
            }
        }
        struct __Replay<'de, __E> {
            content: __Buffered<'de>,
            readable: bool,
            error: core::marker::PhantomData<__E>,
        }
        impl<'de, __E> __Replay<'de, __E> {
            fn new(__content: __Buffered<'de>, __readable: bool) -> Self {
                __Replay {
                    content: __content,
                    readable: __readable,
                    error: core::marker::PhantomData,
                }
            }
        }
        impl<'de, __E: quarn::de::Error> quarn::Deserializer<'de> for __Replay<'de, __E> {
            type Error = __E;
            fn deserialize_any<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                match self.content {
                    __Buffered::Bool(__v) => quarn::de::Visitor::visit_bool(__visitor, __v),
                    __Buffered::U64(__v) => quarn::de::Visitor::visit_u64(__visitor, __v),
                    __Buffered::I64(__v) => quarn::de::Visitor::visit_i64(__visitor, __v),
                    __Buffered::U128(__v) => quarn::de::Visitor::visit_u128(__visitor, __v),
                    __Buffered::I128(__v) => quarn::de::Visitor::visit_i128(__visitor, __v),
                    __Buffered::F64(__v) => quarn::de::Visitor::visit_f64(__visitor, __v),
                    __Buffered::Str(__v) => quarn::de::Visitor::visit_borrowed_str(__visitor, __v),
                    __Buffered::String(__v) => quarn::de::Visitor::visit_str(__visitor, &__v),
                    __Buffered::Bytes(__v) => quarn::de::Visitor::visit_bytes(__visitor, &__v),
                    __Buffered::Unit => quarn::de::Visitor::visit_unit(__visitor),
                    __Buffered::Seq(__v) => {
                        let __len = __v.len();
                        let mut __rest = core::iter::IntoIterator::into_iter(__v);
                        let __value = quarn::de::Visitor::visit_seq(__visitor, __Elements {
                            rest: &mut __rest,
                            readable: self.readable,
                            error: core::marker::PhantomData,
                        },)?;
                        if core::iter::ExactSizeIterator::len(&__rest) != 0 {
                            return core::result::Result::Err(__E::invalid_length(
                                __len,
                                &"fewer elements in array"
                            ));
                        }
                        core::result::Result::Ok(__value)
                    }
                    __Buffered::Map(__v) => {
                        let __len = __v.len();
                        let mut __rest = core::iter::IntoIterator::into_iter(__v);
                        let __value = quarn::de::Visitor::visit_map(__visitor, __Entries {
                            rest: &mut __rest,
                            value: core::option::Option::None,
                            readable: self.readable,
                            error: core::marker::PhantomData,
                        },)?;
                        if core::iter::ExactSizeIterator::len(&__rest) != 0 {
                            return core::result::Result::Err(__E::invalid_length(
                                __len,
                                &"fewer elements in map"
                            ));
                        }
                        core::result::Result::Ok(__value)
                    }
                }
            }
            fn deserialize_option<__V>(
                self,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                match self.content {
                    __Buffered::Unit => quarn::de::Visitor::visit_none(__visitor),
                    _ => quarn::de::Visitor::visit_some(__visitor, self),
                }
            }
            fn deserialize_newtype_struct<__V>(
                self,
                _: &'static str,
                __visitor: __V,
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::de::Visitor::visit_newtype_struct(__visitor, self)
            }
            fn deserialize_bool<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_i8<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_i16<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_i32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_i64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_i128<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_u8<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_u16<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_u32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_u64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_u128<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_f32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_f64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_char<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_str<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_string<__V>(
                self,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_bytes<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_byte_buf<__V>(
                self,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_unit<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_unit_struct<__V>(
                self,
                _: &'static str,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_seq<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_tuple<__V>(
                self,
                _: usize,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_tuple_struct<__V>(
                self,
                _: &'static str,
                _: usize,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_map<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_struct<__V>(
                self,
                _: &'static str,
                _: &'static [&'static str],
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_enum<__V>(
                self,
                _: &'static str,
                _: &'static [&'static str],
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_identifier<__V>(
                self,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn deserialize_ignored_any<__V>(
                self,
                __visitor: __V
            ) -> core::result::Result<__V::Value, __E>
            where
                __V: quarn::de::Visitor<'de>,
            {
                quarn::Deserializer::deserialize_any(self, __visitor)
            }
            fn is_human_readable(&self) -> bool {
                self.readable
            }
        }
        struct __Elements<'a, 'de, __E> {
            rest: &'a mut __alloc::vec::IntoIter<__Buffered<'de>>,
            readable: bool,
            error: core::marker::PhantomData<__E>,
        }
        impl<'de, __E: quarn::de::Error> quarn::de::SeqAccess<'de> for __Elements<'_, 'de, __E> {
            type Error = __E;
            fn next_element_seed<__T>(
                &mut self,
                __seed: __T,
            ) -> core::result::Result<core::option::Option<__T::Value>, __E>
            where
                __T: quarn::de::DeserializeSeed<'de>,
            {
                match core::iter::Iterator::next(self.rest) {
                    core::option::Option::Some(
                        __content
                    ) => core::result::Result::Ok(
                        core::option::Option::Some(
                            quarn::de::DeserializeSeed::deserialize(
                                __seed,
                                __Replay::new(__content, self.readable),
                            )?
                        ),
                    ),
                    core::option::Option::None => core::result::Result::Ok(
                        core::option::Option::None
                    ),
                }
            }
            fn size_hint(&self) -> core::option::Option<usize> {
                core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
            }
        }
        struct __Entries<'a, 'de, __E> {
            rest: &'a mut __alloc::vec::IntoIter<(__Buffered<'de>, __Buffered<'de>)>,
            value: core::option::Option<__Buffered<'de>>,
            readable: bool,
            error: core::marker::PhantomData<__E>,
        }
        impl<'de, __E: quarn::de::Error> quarn::de::MapAccess<'de> for __Entries<'_, 'de, __E> {
            type Error = __E;
            fn next_key_seed<__T>(
                &mut self,
                __seed: __T,
            ) -> core::result::Result<core::option::Option<__T::Value>, __E>
            where
                __T: quarn::de::DeserializeSeed<'de>,
            {
                match core::iter::Iterator::next(self.rest) {
                    core::option::Option::Some((__key, __value)) => {
                        self.value = core::option::Option::Some(__value);
                        core::result::Result::Ok(core::option::Option::Some(
                            quarn::de::DeserializeSeed::deserialize(
                                __seed,
                                __Replay::new(__key, self.readable),
                            )?,
                        ))
                    }
                    core::option::Option::None => core::result::Result::Ok(
                        core::option::Option::None
                    ),
                }
            }
            fn next_value_seed<__T>(&mut self, __seed: __T) -> core::result::Result<__T::Value, __E>
            where
                __T: quarn::de::DeserializeSeed<'de>,
            {
                match self.value.take() {
                    core::option::Option::Some(
                        __value
                    ) => quarn::de::DeserializeSeed::deserialize(
                        __seed,
                        __Replay::new(__value, self.readable),
                    ),
                    core::option::Option::None => {
                        core::result::Result::Err(__E::custom(
                            "a map value asked for before its key"
                        ))
                    }
                }
            }
            fn size_hint(&self) -> core::option::Option<usize> {
                core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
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
