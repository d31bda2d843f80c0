//! The token wire format shared with the core (`core/include/quarn_repr.h`),
//! on plain bytes so that it stays testable outside the compiler.

const IDENT: u8 = 1;
const PUNCT: u8 = 2;
const LITERAL: u8 = 3;
const OPEN: u8 = 4;
const CLOSE: u8 = 5;
const GROUP: u8 = 6;

/// `QR_PUNCT_CHARS` of the header; a test holds the two equal.
const PUNCT_CHARS: &[u8] = b"=<>!~+-*/%^&|@.,;:#$?'";

/// PUNCT_CHARS as a table: one load per record, even unoptimised.
const IS_PUNCT: [bool; 256] = {
    let mut table = [false; 256];
    let mut i = 0;
    while i < PUNCT_CHARS.len() {
        table[PUNCT_CHARS[i] as usize] = true;
        i += 1;
    }
    table
};

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Delim {
    Parenthesis = 0,
    Brace = 1,
    Bracket = 2,
    None = 3,
}

pub struct Writer {
    buf: Vec<u8>,
}

impl Writer {
    pub fn with_capacity(bytes: usize) -> Writer {
        Writer {
            buf: Vec::with_capacity(bytes),
        }
    }

    pub fn ident(&mut self, raw: bool, span: u32, text: &str) {
        self.buf.extend_from_slice(&[IDENT, u8::from(raw)]);
        self.u32(span);
        self.text(text);
    }

    pub fn punct(&mut self, ch: u8, joint: bool, span: u32) {
        self.buf.extend_from_slice(&[PUNCT, ch, u8::from(joint)]);
        self.u32(span);
    }

    pub fn literal(&mut self, span: u32, text: &str) {
        self.buf.push(LITERAL);
        self.u32(span);
        self.text(text);
    }

    pub fn open(&mut self, delim: Delim, span: u32, open: u32, close: u32) {
        self.buf.extend_from_slice(&[OPEN, delim as u8]);
        self.u32(span);
        self.u32(open);
        self.u32(close);
    }

    pub fn close(&mut self) {
        self.buf.push(CLOSE);
    }

    pub fn into_bytes(self) -> Vec<u8> {
        self.buf
    }

    fn u32(&mut self, value: u32) {
        self.buf.extend_from_slice(&value.to_le_bytes());
    }

    fn text(&mut self, text: &str) {
        let len = u32::try_from(text.len())
            .unwrap_or_else(|_| panic!("quarn_repr: a token of {} bytes is too long", text.len()));
        self.u32(len);
        self.buf.extend_from_slice(text.as_bytes());
    }
}

/// What is made of an answer, told record by record in order. Every record
/// has been checked first; span indices are below the span count.
pub trait Sink<'a> {
    fn ident(&mut self, raw: bool, span: u32, text: &'a str);
    fn punct(&mut self, ch: u8, joint: bool, span: u32);
    /// The sink may refuse a literal's text.
    fn literal(&mut self, span: u32, text: &'a str) -> Result<(), String>;
    fn open(&mut self, delim: Delim, span: u32);
    fn close(&mut self);
}

const TRUNCATED: &str = "truncated record";
const SPAN_OUT_OF_RANGE: &str = "span index out of range";

/// Reads a whole answer into `sink`, checking every record: the buffer comes
/// from across the ABI. Answers write groups as GROUP records only. On an
/// error the sink has seen part of the answer and must be dropped.
///
/// This runs in the user's dev builds too, where cargo compiles proc-macros
/// unoptimised, for millions of records: the loop reads bytes by index and
/// passes no `Result` per field, which costs calls at opt-level 0.
pub fn read_answer<'a, S: Sink<'a>>(
    buf: &'a [u8],
    span_count: u32,
    sink: &mut S,
) -> Result<(), String> {
    let mut pos = 0;
    let mut depth = 0usize;
    while pos < buf.len() {
        match record(buf, pos, span_count, &mut depth, sink) {
            Ok(next) => pos = next,
            Err(Fault::Format(what)) => {
                return Err(format!(
                    "malformed answer: {what} in the record at byte {pos}"
                ))
            }
            Err(Fault::Refused(why)) => return Err(why),
        }
    }
    match depth {
        0 => Ok(()),
        n => Err(format!(
            "malformed answer: {n} group(s) left open at the end"
        )),
    }
}

enum Fault {
    /// The record breaks the format.
    Format(&'static str),
    /// The sink refused what the record holds.
    Refused(String),
}

/// Reads the record at `pos` into `sink`; returns where the next one starts.
#[inline(always)]
fn record<'a, S: Sink<'a>>(
    buf: &'a [u8],
    pos: usize,
    span_count: u32,
    depth: &mut usize,
    sink: &mut S,
) -> Result<usize, Fault> {
    // `pos` is below the length, so `left` is at least 1.
    let left = buf.len() - pos;
    match buf[pos] {
        IDENT => {
            if left < 10 {
                return Err(Fault::Format(TRUNCATED));
            }
            let raw = match buf[pos + 1] {
                0 => false,
                1 => true,
                _ => return Err(Fault::Format("unknown identifier flags")),
            };
            let span = u32_at(buf, pos + 2);
            if span >= span_count {
                return Err(Fault::Format(SPAN_OUT_OF_RANGE));
            }
            let (text, next) = match text_at(buf, pos + 6) {
                Ok(found) => found,
                Err(what) => return Err(Fault::Format(what)),
            };
            if text.is_empty() {
                return Err(Fault::Format("empty identifier"));
            }
            sink.ident(raw, span, text);
            Ok(next)
        }
        PUNCT => {
            if left < 7 {
                return Err(Fault::Format(TRUNCATED));
            }
            let ch = buf[pos + 1];
            if !IS_PUNCT[usize::from(ch)] {
                return Err(Fault::Format("invalid punctuation character"));
            }
            let joint = match buf[pos + 2] {
                0 => false,
                1 => true,
                _ => return Err(Fault::Format("unknown spacing")),
            };
            let span = u32_at(buf, pos + 3);
            if span >= span_count {
                return Err(Fault::Format(SPAN_OUT_OF_RANGE));
            }
            sink.punct(ch, joint, span);
            Ok(pos + 7)
        }
        LITERAL => {
            if left < 9 {
                return Err(Fault::Format(TRUNCATED));
            }
            let span = u32_at(buf, pos + 1);
            if span >= span_count {
                return Err(Fault::Format(SPAN_OUT_OF_RANGE));
            }
            let (text, next) = match text_at(buf, pos + 5) {
                Ok(found) => found,
                Err(what) => return Err(Fault::Format(what)),
            };
            if text.is_empty() {
                return Err(Fault::Format("empty literal"));
            }
            match sink.literal(span, text) {
                Ok(()) => Ok(next),
                Err(why) => Err(Fault::Refused(why)),
            }
        }
        GROUP => {
            if left < 6 {
                return Err(Fault::Format(TRUNCATED));
            }
            let delim = match buf[pos + 1] {
                0 => Delim::Parenthesis,
                1 => Delim::Brace,
                2 => Delim::Bracket,
                3 => Delim::None,
                _ => return Err(Fault::Format("unknown delimiter")),
            };
            let span = u32_at(buf, pos + 2);
            if span >= span_count {
                return Err(Fault::Format(SPAN_OUT_OF_RANGE));
            }
            *depth += 1;
            sink.open(delim, span);
            Ok(pos + 6)
        }
        CLOSE => {
            if *depth == 0 {
                return Err(Fault::Format("close without a group"));
            }
            *depth -= 1;
            sink.close();
            Ok(pos + 1)
        }
        _ => Err(Fault::Format("unknown tag")),
    }
}

/// The u32 at `at`; the caller has checked that four bytes are there.
#[inline(always)]
fn u32_at(buf: &[u8], at: usize) -> u32 {
    u32::from(buf[at])
        | u32::from(buf[at + 1]) << 8
        | u32::from(buf[at + 2]) << 16
        | u32::from(buf[at + 3]) << 24
}

/// The length-prefixed text at `at` (four bytes there are checked) and the
/// offset after it.
#[inline(always)]
fn text_at(buf: &[u8], at: usize) -> Result<(&str, usize), &'static str> {
    // A u32 always fits a usize on the targets a compiler runs on.
    let len = u32_at(buf, at) as usize;
    let start = at + 4;
    if buf.len() - start < len {
        return Err(TRUNCATED);
    }
    match std::str::from_utf8(&buf[start..start + len]) {
        Ok(text) => Ok((text, start + len)),
        Err(_) => Err("text that is not UTF-8"),
    }
}

/// One record of an answer, for tests that look at what the core wrote.
#[cfg(test)]
#[derive(Debug, PartialEq, Eq)]
pub enum Record<'a> {
    Ident { raw: bool, span: u32, text: &'a str },
    Punct { ch: char, joint: bool, span: u32 },
    Literal { span: u32, text: &'a str },
    Open { delim: Delim, span: u32 },
    Close,
}

#[cfg(test)]
impl<'a> Sink<'a> for Vec<Record<'a>> {
    fn ident(&mut self, raw: bool, span: u32, text: &'a str) {
        self.push(Record::Ident { raw, span, text });
    }
    fn punct(&mut self, ch: u8, joint: bool, span: u32) {
        let ch = char::from(ch);
        self.push(Record::Punct { ch, joint, span });
    }
    fn literal(&mut self, span: u32, text: &'a str) -> Result<(), String> {
        self.push(Record::Literal { span, text });
        Ok(())
    }
    fn open(&mut self, delim: Delim, span: u32) {
        self.push(Record::Open { delim, span });
    }
    fn close(&mut self) {
        self.push(Record::Close);
    }
}

/// Every record of an answer, or what is wrong with it.
#[cfg(test)]
pub fn read_all(buf: &[u8], span_count: u32) -> Result<Vec<Record<'_>>, String> {
    let mut records = Vec::new();
    read_answer(buf, span_count, &mut records)?;
    Ok(records)
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn writes_the_documented_layout() {
        let mut w = Writer::with_capacity(0);
        w.ident(true, 0x0403_0201, "type");
        w.punct(b':', true, 2);
        w.open(Delim::Bracket, 6, 7, 8);
        w.literal(4, "\"é\"");
        w.close();
        let mut expected = vec![1, 1, 1, 2, 3, 4, 4, 0, 0, 0];
        expected.extend_from_slice(b"type");
        expected.extend_from_slice(&[2, b':', 1, 2, 0, 0, 0]);
        expected.extend_from_slice(&[4, 2, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0]);
        expected.extend_from_slice(&[3, 4, 0, 0, 0, 4, 0, 0, 0, b'"', 0xc3, 0xa9, b'"', 5]);
        assert_eq!(w.into_bytes(), expected);
    }

    #[test]
    fn reads_an_answer_back() {
        let mut bytes = vec![1, 1, 1, 2, 3, 4, 4, 0, 0, 0];
        bytes.extend_from_slice(b"type");
        bytes.extend_from_slice(&[2, b':', 1, 2, 0, 0, 0]);
        bytes.extend_from_slice(&[6, 2, 6, 0, 0, 0]);
        bytes.extend_from_slice(&[3, 4, 0, 0, 0, 4, 0, 0, 0, b'"', 0xc3, 0xa9, b'"', 5]);
        let records = read_all(&bytes, 0x0403_0202).unwrap();
        assert_eq!(
            records,
            [
                Record::Ident {
                    raw: true,
                    span: 0x0403_0201,
                    text: "type"
                },
                Record::Punct {
                    ch: ':',
                    joint: true,
                    span: 2
                },
                Record::Open {
                    delim: Delim::Bracket,
                    span: 6
                },
                Record::Literal {
                    span: 4,
                    text: "\"é\""
                },
                Record::Close,
            ]
        );
    }

    /// The header's list is the one the core checks with.
    #[test]
    fn punctuation_is_the_headers_list() {
        let header = include_str!("../core/include/quarn_repr.h");
        let define = "#define QR_PUNCT_CHARS \"";
        let at = header.find(define).expect("QR_PUNCT_CHARS in the header") + define.len();
        let list = &header[at..at + header[at..].find('"').unwrap()];
        assert_eq!(list.as_bytes(), PUNCT_CHARS);
    }

    #[test]
    fn rejects_malformed_buffers() {
        let spans = 4;
        let ident = |flags: u8, span: u32, text: &[u8]| {
            let mut b = vec![IDENT, flags];
            b.extend_from_slice(&span.to_le_bytes());
            b.extend_from_slice(&(text.len() as u32).to_le_bytes());
            b.extend_from_slice(text);
            b
        };
        let cases: &[(&str, Vec<u8>, &str)] = &[
            (
                "unknown tag",
                vec![0],
                "unknown tag in the record at byte 0",
            ),
            (
                "later record",
                [ident(0, 0, b"a"), vec![9]].concat(),
                "at byte 11",
            ),
            ("cut header", vec![IDENT, 0, 0, 0], "truncated record"),
            (
                "cut text",
                ident(0, 0, b"abc")[..12].to_vec(),
                "truncated record",
            ),
            (
                "length near 2^32",
                vec![LITERAL, 0, 0, 0, 0, 255, 255, 255, 255, b'1'],
                "truncated",
            ),
            ("flags", ident(2, 0, b"a"), "unknown identifier flags"),
            ("empty ident", ident(0, 0, b""), "empty identifier"),
            ("bad UTF-8", ident(0, 0, b"\xc3\xc3"), "not UTF-8"),
            (
                "span out of range",
                ident(0, spans, b"a"),
                "span index out of range",
            ),
            (
                "punct letter",
                vec![PUNCT, b'a', 0, 0, 0, 0, 0],
                "invalid punctuation",
            ),
            (
                "punct spacing",
                vec![PUNCT, b',', 2, 0, 0, 0, 0],
                "unknown spacing",
            ),
            (
                "empty literal",
                vec![LITERAL, 0, 0, 0, 0, 0, 0, 0, 0],
                "empty literal",
            ),
            ("delimiter", vec![GROUP, 4, 0, 0, 0, 0, CLOSE], "delimiter"),
            (
                "group span",
                vec![GROUP, 0, 9, 0, 0, 0, CLOSE],
                "span index",
            ),
            (
                "input's group record",
                vec![OPEN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CLOSE],
                "unknown tag",
            ),
            ("close first", vec![CLOSE], "close without a group"),
            ("left open", vec![GROUP, 0, 0, 0, 0, 0], "left open"),
        ];
        for (name, buf, message) in cases {
            let err = read_all(buf, spans).expect_err(name);
            assert!(err.contains(message), "{name}: {err}");
        }
    }
}
