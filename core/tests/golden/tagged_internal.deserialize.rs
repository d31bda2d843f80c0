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
        const __deserialize_Created: u8 = 1;
        const __deserialize_Ping: u8 = Self::__deserialize_Created.wrapping_add(1);
    }
    const _: () = {
        #[inline]
        fn __known(__value: u8) -> bool {
            core::matches!(
                __value,
                Event::__deserialize_Created | Event::__deserialize_Ping
            )
        }
        #[cold]
        #[inline(never)]
        fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
            const __ACCEPTED: &[u8] = &[Event::__deserialize_Created, Event::__deserialize_Ping,];
            struct __Accepted;
            impl core::fmt::Display for __Accepted {
                fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                    let mut __separator = "";
                    for __accepted in __ACCEPTED {
                        __f.write_str(__separator)?;
                        __separator = " or ";
                        core::fmt::Display::fmt(__accepted, __f)?;
                    }
                    core::result::Result::Ok(())
                }
            }
            __E::custom(format_args!("invalid value: {}, expected {}", __value, __Accepted))
        }
        enum __Key {
            Tag,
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
                    "type" => __Key::Tag,
                    "id" => __Key::F0,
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
        }
        impl __Slots {
            fn new() -> Self {
                __Slots {
                    __f0: core::option::Option::None,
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
                        | __t | core::matches!(__t, Event::__deserialize_Created)
                    ) => {
                        if self.__f0.is_some() {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "id"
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
            fn build<__E>(self, __tag: u8) -> core::result::Result<Event, __E>
            where
                __E: quarn::de::Error,
            {
                match __tag {
                    Event::__deserialize_Created => core::result::Result::Ok(Event::Created {
                        id: match self.__f0 {
                            core::option::Option::Some(__value) => __value,
                            core::option::Option::None => return core::result::Result::Err(__E::missing_field(
                                "id"
                            )),
                        },
                    }),
                    Event::__deserialize_Ping => core::result::Result::Ok(Event::Ping {}),
                    _ => core::result::Result::Err(__unknown(__tag)),
                }
            }
        }
        struct __Direct {
            tag: u8,
        }
        impl __Direct {
            #[inline]
            fn read<'de, __A>(self, mut __map: __A) -> core::result::Result<Event, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                match self.tag {
                    Event::__deserialize_Created => {
                        let mut __f0: core::option::Option<u32> = core::option::Option::None;
                        while let core::option::Option::Some(
                            __key
                        ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                            match __key {
                                __Key::F0 => {
                                    if __f0.is_some() {
                                        return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                            "id"
                                        ));
                                    }
                                    __f0 = core::option::Option::Some(
                                        quarn::de::MapAccess::next_value::<u32>(&mut __map)?
                                    );
                                }
                                __Key::Tag => {
                                    return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                        "type"
                                    ));
                                }
                                _ => {
                                    quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
                                        &mut __map
                                    )?;
                                }
                            }
                        }
                        core::result::Result::Ok(Event::Created {
                            id: match __f0 {
                                core::option::Option::Some(__value) => __value,
                                core::option::Option::None => {
                                    return core::result::Result::Err(quarn::de::Error::missing_field(
                                        "id"
                                    ));
                                }
                            },
                        })
                    }
                    Event::__deserialize_Ping => {
                        while let core::option::Option::Some(
                            __key
                        ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
                            match __key {
                                __Key::Tag => {
                                    return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                        "type"
                                    ));
                                }
                                _ => {
                                    quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
                                        &mut __map
                                    )?;
                                }
                            }
                        }
                        core::result::Result::Ok(Event::Ping {})
                    }
                    _ => core::result::Result::Err(__unknown(self.tag)),
                }
            }
        }
        struct __Visitor;
        impl<'de> quarn::de::Visitor<'de> for __Visitor {
            type Value = Event;
            fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                __f.write_str("enum Event")
            }
            #[inline]
            fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<Event, __A::Error>
            where
                __A: quarn::de::MapAccess<'de>,
            {
                let mut __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
                if let core::option::Option::Some(__Key::Tag) = __next {
                    let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
                    if !__known(__tag) {
                        return core::result::Result::Err(__unknown(__tag));
                    }
                    return __Direct {
                        tag: __tag
                    }.read(__map);
                }
                let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
                let mut __slots = __Slots::new();
                while let core::option::Option::Some(__key) = __next {
                    if let __Key::Tag = __key {
                        if __tag_read.is_some() {
                            return core::result::Result::Err(quarn::de::Error::duplicate_field(
                                "type"
                            ));
                        }
                        let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
                        if !__known(__tag) {
                            return core::result::Result::Err(__unknown(__tag));
                        }
                        __tag_read = core::option::Option::Some(__tag);
                    } else {
                        __slots.read(&mut __map, __key, __tag_read)?;
                    }
                    __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
                }
                match __tag_read {
                    core::option::Option::Some(__tag) => __slots.build(__tag),
                    core::option::Option::None => {
                        core::result::Result::Err(quarn::de::Error::missing_field("type"))
                    }
                }
            }
            #[inline]
            fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Event, __A::Error>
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
                    Event::__deserialize_Created => core::result::Result::Ok(Event::Created {
                        id: match quarn::de::SeqAccess::next_element::<u32>(&mut __seq)? {
                            core::option::Option::Some(__value) => __value,
                            core::option::Option::None => {
                                return core::result::Result::Err(quarn::de::Error::invalid_length(
                                    1,
                                    &self
                                ));
                            }
                        },
                    }),
                    Event::__deserialize_Ping => core::result::Result::Ok(Event::Ping {}),
                    _ => core::result::Result::Err(__unknown(__tag)),
                }
            }
        }
        impl<'de> quarn::Deserialize<'de> for Event {
            #[inline]
            fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
            where
                __D: quarn::Deserializer<'de>,
            {
                quarn::Deserializer::deserialize_struct(
                    __deserializer,
                    "Event",
                    &["type", "id",],
                    __Visitor,
                )
            }
        }
    };
};
