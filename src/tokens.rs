//! The compiler's token trees to and from the wire format. Both directions
//! walk with an explicit stack: nesting depth is the user's to choose.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi;
use crate::wire::{self, Delim, Sink, Writer};

/// Runs one derive on `input` in the core; `Err` says why there is no answer.
pub fn expand(derive: ffi::Derive, input: TokenStream) -> Result<TokenStream, String> {
    let input = to_wire(input);
    let span_count = u32::try_from(input.spans.len()).unwrap_or(u32::MAX);
    let answer = ffi::expand(derive, &input.bytes, span_count)?;
    from_wire(answer.bytes(), span_count, &input.spans)
}

/// A token stream in wire format with its span table; index 0 is the call
/// site.
pub struct WireInput {
    pub bytes: Vec<u8>,
    pub spans: Vec<Span>,
}

pub fn to_wire(input: TokenStream) -> WireInput {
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

/// Builds the compiler's tokens from the core's answer, whose spans index the
/// input's table, in one pass. Nothing is handed out before the whole answer
/// has been read and checked: a bad one leaves no half stream behind.
pub fn from_wire(answer: &[u8], span_count: u32, spans: &[Span]) -> Result<TokenStream, String> {
    // Answers are mostly punctuation, at 7 bytes a record.
    let mut builder = StreamBuilder {
        spans,
        trees: Vec::with_capacity(answer.len() / 7),
        open: Vec::new(),
    };
    wire::read_answer(answer, span_count, &mut builder)?;
    Ok(builder.trees.into_iter().collect())
}

/// The trees of every open group, innermost last, in one vector: a group's
/// contents become one stream, in one call, when it closes.
struct StreamBuilder<'s> {
    spans: &'s [Span],
    trees: Vec<TokenTree>,
    /// Per open group: where its trees start, its delimiter and span.
    open: Vec<(usize, Delimiter, Span)>,
}

impl Sink<'_> for StreamBuilder<'_> {
    fn ident(&mut self, raw: bool, span: u32, text: &str) {
        let span = self.spans[span as usize];
        let ident = if raw {
            Ident::new_raw(text, span)
        } else {
            Ident::new(text, span)
        };
        self.trees.push(TokenTree::Ident(ident));
    }

    fn punct(&mut self, ch: u8, joint: bool, span: u32) {
        let spacing = if joint {
            Spacing::Joint
        } else {
            Spacing::Alone
        };
        let mut punct = Punct::new(char::from(ch), spacing);
        punct.set_span(self.spans[span as usize]);
        self.trees.push(TokenTree::Punct(punct));
    }

    fn literal(&mut self, span: u32, text: &str) -> Result<(), String> {
        match text.parse::<Literal>() {
            Ok(mut literal) => {
                literal.set_span(self.spans[span as usize]);
                self.trees.push(TokenTree::Literal(literal));
                Ok(())
            }
            Err(_) => Err(format!(
                "the core answered with an invalid literal `{text}`"
            )),
        }
    }

    fn open(&mut self, delim: Delim, span: u32) {
        let span = self.spans[span as usize];
        self.open.push((self.trees.len(), delimiter(delim), span));
    }

    fn close(&mut self) {
        // The reader never closes more groups than it opened.
        let Some((start, delimiter, span)) = self.open.pop() else {
            return;
        };
        let stream: TokenStream = self.trees.drain(start..).collect();
        let mut group = Group::new(delimiter, stream);
        group.set_span(span);
        self.trees.push(TokenTree::Group(group));
    }
}

#[inline(always)]
fn add(spans: &mut Vec<Span>, span: Span) -> u32 {
    // The table's length must fit in a u32 too. Written without closures:
    // this runs once per input token, unoptimised in dev builds.
    let index = spans.len();
    if index >= u32::MAX as usize {
        panic!("quarn_repr: the input has too many tokens");
    }
    spans.push(span);
    index as u32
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
