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

/// One record of a well-formed answer.
#[derive(Debug, PartialEq, Eq)]
pub enum Record<'a> {
    Ident { raw: bool, span: u32, text: &'a str },
    Punct { ch: char, joint: bool, span: u32 },
    Literal { span: u32, text: &'a str },
    Open { delim: Delim, span: u32 },
    Close,
}

/// Reads the core's answers and checks every record: the buffer comes from
/// across the ABI. Answers write groups as GROUP records only.
pub struct Reader<'a> {
    buf: &'a [u8],
    pos: usize,
    span_count: u32,
    depth: usize,
}

impl<'a> Reader<'a> {
    pub fn new(buf: &'a [u8], span_count: u32) -> Reader<'a> {
        Reader {
            buf,
            pos: 0,
            span_count,
            depth: 0,
        }
    }

    /// The next record, `None` at a clean end, or what is wrong with the
    /// buffer.
    #[inline(always)]
    pub fn next_record(&mut self) -> Result<Option<Record<'a>>, String> {
        let start = self.pos;
        let Some(&tag) = self.buf.get(start) else {
            return match self.depth {
                0 => Ok(None),
                n => Err(format!(
                    "malformed answer: {n} group(s) left open at the end"
                )),
            };
        };
        self.pos += 1;
        match self.record(tag) {
            Ok(record) => Ok(Some(record)),
            Err(what) => Err(format!(
                "malformed answer: {what} in the record at byte {start}"
            )),
        }
    }

    #[inline(always)]
    fn record(&mut self, tag: u8) -> Result<Record<'a>, &'static str> {
        Ok(match tag {
            IDENT => {
                let raw = match self.u8()? {
                    0 => false,
                    1 => true,
                    _ => return Err("unknown identifier flags"),
                };
                let span = self.span()?;
                let text = self.text()?;
                if text.is_empty() {
                    return Err("empty identifier");
                }
                Record::Ident { raw, span, text }
            }
            PUNCT => {
                let ch = self.u8()?;
                if !PUNCT_CHARS.contains(&ch) {
                    return Err("invalid punctuation character");
                }
                let joint = match self.u8()? {
                    0 => false,
                    1 => true,
                    _ => return Err("unknown spacing"),
                };
                Record::Punct {
                    ch: char::from(ch),
                    joint,
                    span: self.span()?,
                }
            }
            LITERAL => {
                let span = self.span()?;
                let text = self.text()?;
                if text.is_empty() {
                    return Err("empty literal");
                }
                Record::Literal { span, text }
            }
            GROUP => {
                let delim = match self.u8()? {
                    0 => Delim::Parenthesis,
                    1 => Delim::Brace,
                    2 => Delim::Bracket,
                    3 => Delim::None,
                    _ => return Err("unknown delimiter"),
                };
                let span = self.span()?;
                self.depth += 1;
                Record::Open { delim, span }
            }
            CLOSE => {
                self.depth = self.depth.checked_sub(1).ok_or("close without a group")?;
                Record::Close
            }
            _ => return Err("unknown tag"),
        })
    }

    // The reader runs in the user's dev builds too, where cargo compiles
    // proc-macros unoptimised: the small steps are forced inline and written
    // without closures so that the loop stays cheap at opt-level 0.
    #[inline(always)]
    fn take(&mut self, n: usize) -> Result<&'a [u8], &'static str> {
        // `pos` never passes the end, so this cannot overflow.
        if self.buf.len() - self.pos < n {
            return Err("truncated record");
        }
        let bytes = &self.buf[self.pos..self.pos + n];
        self.pos += n;
        Ok(bytes)
    }

    #[inline(always)]
    fn u8(&mut self) -> Result<u8, &'static str> {
        if self.pos < self.buf.len() {
            let byte = self.buf[self.pos];
            self.pos += 1;
            Ok(byte)
        } else {
            Err("truncated record")
        }
    }

    #[inline(always)]
    fn u32(&mut self) -> Result<u32, &'static str> {
        if self.buf.len() - self.pos < 4 {
            return Err("truncated record");
        }
        let b = &self.buf[self.pos..self.pos + 4];
        self.pos += 4;
        Ok(u32::from(b[0]) | u32::from(b[1]) << 8 | u32::from(b[2]) << 16 | u32::from(b[3]) << 24)
    }

    #[inline(always)]
    fn span(&mut self) -> Result<u32, &'static str> {
        let span = self.u32()?;
        if span < self.span_count {
            Ok(span)
        } else {
            Err("span index out of range")
        }
    }

    #[inline(always)]
    fn text(&mut self) -> Result<&'a str, &'static str> {
        let len = self.u32()?;
        // A u32 always fits a usize on the targets a compiler runs on.
        let bytes = self.take(len as usize)?;
        std::str::from_utf8(bytes).map_err(|_| "text that is not UTF-8")
    }
}

/// Every record of `buf`, or what is wrong with it. The answer is checked
/// whole before any of the compiler's tokens is made from it, so that a bad
/// one never leaves half a token stream behind.
pub fn read_all(buf: &[u8], span_count: u32) -> Result<Vec<Record<'_>>, String> {
    // Answers are mostly punctuation, at 7 bytes a record.
    let mut records = Vec::with_capacity(buf.len() / 7);
    let mut reader = Reader::new(buf, span_count);
    while let Some(record) = reader.next_record()? {
        records.push(record);
    }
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
