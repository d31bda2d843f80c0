//! The compiler's token trees to and from the wire format. Both directions
//! walk with an explicit stack: nesting depth is the user's to choose.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::wire::{Delim, Record, Writer};

/// A token stream in wire format with its span table; index 0 is the call
/// site.
pub struct WireInput {
    pub bytes: Vec<u8>,
    pub spans: Vec<Span>,
}

pub fn flatten(input: TokenStream) -> WireInput {
    let mut spans = Vec::with_capacity(512);
    spans.push(Span::call_site());
    let mut out = Writer::with_capacity(8192);
    let mut stack = vec![input.into_iter()];
    while let Some(top) = stack.last_mut() {
        let Some(tree) = top.next() else {
            stack.pop();
            if !stack.is_empty() {
                out.close();
            }
            continue;
        };
        match tree {
            TokenTree::Group(group) => {
                let span = add(&mut spans, group.span());
                let open = add(&mut spans, group.span_open());
                let close = add(&mut spans, group.span_close());
                out.open(delim(group.delimiter()), span, open, close);
                stack.push(group.stream().into_iter());
            }
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let span = add(&mut spans, ident.span());
                match text.strip_prefix("r#") {
                    Some(name) => out.ident(true, span, name),
                    None => out.ident(false, span, &text),
                }
            }
            TokenTree::Punct(punct) => {
                // Always ASCII; 0 would be refused by the core, never misread.
                let ch = u8::try_from(punct.as_char()).unwrap_or(0);
                let span = add(&mut spans, punct.span());
                out.punct(ch, punct.spacing() == Spacing::Joint, span);
            }
            TokenTree::Literal(literal) => {
                let span = add(&mut spans, literal.span());
                out.literal(span, &literal.to_string());
            }
        }
    }
    WireInput {
        bytes: out.into_bytes(),
        spans,
    }
}

/// Builds the compiler's tokens from the core's answer, already read and
/// checked, whose spans index the input's table.
pub fn rebuild(records: &[Record<'_>], spans: &[Span]) -> Result<TokenStream, String> {
    // The reader has checked every index against the table's length.
    let mut open: Vec<(Vec<TokenTree>, Delimiter, Span)> = Vec::new();
    let mut trees: Vec<TokenTree> = Vec::with_capacity(256);
    for record in records {
        let tree = match *record {
            Record::Ident { raw, span, text } => {
                let ident = if raw {
                    Ident::new_raw(text, spans[span as usize])
                } else {
                    Ident::new(text, spans[span as usize])
                };
                TokenTree::Ident(ident)
            }
            Record::Punct { ch, joint, span } => {
                let mut punct = Punct::new(
                    ch,
                    if joint {
                        Spacing::Joint
                    } else {
                        Spacing::Alone
                    },
                );
                punct.set_span(spans[span as usize]);
                TokenTree::Punct(punct)
            }
            Record::Literal { span, text } => {
                let mut literal = text
                    .parse::<Literal>()
                    .map_err(|_| format!("the core answered with an invalid literal `{text}`"))?;
                literal.set_span(spans[span as usize]);
                TokenTree::Literal(literal)
            }
            Record::Open { delim, span } => {
                open.push((
                    std::mem::take(&mut trees),
                    delimiter(delim),
                    spans[span as usize],
                ));
                continue;
            }
            Record::Close => {
                let (parent, delimiter, span) = open
                    .pop()
                    .ok_or_else(|| "close without a group".to_string())?;
                let inner = std::mem::replace(&mut trees, parent);
                let mut group = Group::new(delimiter, inner.into_iter().collect());
                group.set_span(span);
                TokenTree::Group(group)
            }
        };
        trees.push(tree);
    }
    Ok(trees.into_iter().collect())
}

fn add(spans: &mut Vec<Span>, span: Span) -> u32 {
    // The table's length must fit in a u32 too.
    let index = u32::try_from(spans.len())
        .ok()
        .filter(|&index| index < u32::MAX)
        .unwrap_or_else(|| panic!("quarn_repr: the input has too many tokens"));
    spans.push(span);
    index
}

fn delim(delimiter: Delimiter) -> Delim {
    match delimiter {
        Delimiter::Parenthesis => Delim::Parenthesis,
        Delimiter::Brace => Delim::Brace,
        Delimiter::Bracket => Delim::Bracket,
        Delimiter::None => Delim::None,
    }
}

fn delimiter(delim: Delim) -> Delimiter {
    match delim {
        Delim::Parenthesis => Delimiter::Parenthesis,
        Delim::Brace => Delimiter::Brace,
        Delim::Bracket => Delimiter::Bracket,
        Delim::None => Delimiter::None,
    }
}
