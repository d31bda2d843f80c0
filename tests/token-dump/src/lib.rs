//! `dump! { ... }` writes the token trees rustc hands it, in the listing of
//! lexer/listing.hpp, to `$TOKEN_DUMP_OUT/<stem of the calling file>.tokens`
//! and expands to nothing. The trees are indented one level, as the contents
//! of the call's brace group: tools/expand/tests/differential.sh compares
//! them with the lines inside that group in what the project's lexer makes
//! of the same file.

use proc_macro::{Delimiter, Spacing, Span, TokenStream, TokenTree};
use std::fmt::Write;

#[proc_macro]
pub fn dump(input: TokenStream) -> TokenStream {
    let mut out = String::new();
    list(input, 1, &mut out);
    let dir = std::env::var("TOKEN_DUMP_OUT").expect("TOKEN_DUMP_OUT names the output folder");
    let file = Span::call_site().file();
    let stem = std::path::Path::new(&file)
        .file_stem()
        .expect("the caller is a file")
        .to_string_lossy()
        .into_owned();
    std::fs::write(format!("{dir}/{stem}.tokens"), out).expect("the dump is written");
    TokenStream::new()
}

fn list(input: TokenStream, depth: usize, out: &mut String) {
    for tree in input {
        let indent = "  ".repeat(depth);
        match &tree {
            TokenTree::Ident(ident) => write!(out, "{indent}ident {ident}"),
            TokenTree::Punct(punct) => {
                let spacing = match punct.spacing() {
                    Spacing::Joint => "joint",
                    Spacing::Alone => "alone",
                };
                write!(out, "{indent}punct {} {spacing}", punct.as_char())
            }
            TokenTree::Literal(literal) => write!(out, "{indent}literal {literal}"),
            TokenTree::Group(group) => {
                let (open, close) = match group.delimiter() {
                    Delimiter::Parenthesis => ("(", ")"),
                    Delimiter::Brace => ("{", "}"),
                    Delimiter::Bracket => ("[", "]"),
                    Delimiter::None => ("none", "none"),
                };
                writeln!(out, "{indent}group {open} {}", location(group.span())).unwrap();
                list(group.stream(), depth + 1, out);
                writeln!(out, "{indent}end {close}").unwrap();
                continue;
            }
        }
        .unwrap();
        writeln!(out, " {}", location(tree.span())).unwrap();
    }
}

fn location(span: Span) -> String {
    let (start, end) = (span.start(), span.end());
    format!(
        "{}:{}-{}:{}",
        start.line(),
        start.column(),
        end.line(),
        end.column()
    )
}
