token_dump::dump! {
r#fn r#type r#match r#async r#dyn r#try r#union r#abc r#é r#é
_ _x __ x_1 été 日本 𝕏y Ω Ω Å Å
é café café q̣̇ q̣̇ x́ _́ ä́
각 각 가 क़ क़
self Self crate super r#r r#b r#c br cr
}
