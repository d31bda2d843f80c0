//! The core's C ABI (`core/include/quarn_repr.h`) behind a safe call.

#[cfg(test)]
use std::os::raw::c_char;
use std::os::raw::c_int;

#[repr(C)]
struct Bytes {
    data: *mut u8,
    len: usize,
}

extern "C" {
    fn qr_expand(
        derive: c_int,
        input: *const u8,
        input_len: usize,
        span_count: u32,
        out: *mut Bytes,
    ) -> c_int;
    fn qr_bytes_free(bytes: *mut Bytes);
    #[cfg(test)]
    fn qr_declaration(
        index: u32,
        derive_name: *mut *const c_char,
        helper_attributes: *mut *const c_char,
        entry: *mut *const c_char,
    ) -> c_int;
}

/// The core's `QR_DERIVE_` values, in the order of its declarations table.
#[derive(Clone, Copy)]
pub enum Derive {
    Serialize = 0,
    Deserialize = 1,
    Into = 2,
    TryFrom = 3,
}

const QR_OK: c_int = 0;

/// A buffer that the core allocated, freed on every path out.
pub struct Answer(Bytes);

impl Answer {
    pub fn bytes(&self) -> &[u8] {
        if self.0.data.is_null() {
            &[]
        } else {
            // SAFETY: the core hands out `len` initialised bytes at `data`,
            // untouched until qr_bytes_free.
            unsafe { std::slice::from_raw_parts(self.0.data, self.0.len) }
        }
    }
}

impl Drop for Answer {
    fn drop(&mut self) {
        // SAFETY: the buffer came from qr_expand and is freed once.
        unsafe { qr_bytes_free(&mut self.0) }
    }
}

/// Runs one derive in the core. `Ok` holds the output stream in wire format;
/// `Err` a readable account of why there is none.
pub fn expand(derive: Derive, input: &[u8], span_count: u32) -> Result<Answer, String> {
    let mut answer = Answer(Bytes {
        data: std::ptr::null_mut(),
        len: 0,
    });
    // SAFETY: `input` is a live slice and `answer.0` a valid out-parameter;
    // the core neither keeps nor frees either, and is built without
    // exceptions: nothing unwinds into Rust.
    let status = unsafe {
        qr_expand(
            derive as c_int,
            input.as_ptr(),
            input.len(),
            span_count,
            &mut answer.0,
        )
    };
    outcome(status, answer)
}

/// Judges what the core handed back, before anyone reads the buffer.
fn outcome(status: c_int, answer: Answer) -> Result<Answer, String> {
    // Checked first: `bytes()` would make a slice from it.
    if answer.0.data.is_null() && answer.0.len != 0 {
        return Err(format!(
            "the core answered with a null buffer of {} bytes",
            answer.0.len
        ));
    }
    if status == QR_OK {
        return Ok(answer);
    }
    let what = match status {
        1 => "the core rejected the token buffer",
        2 => "the core ran out of memory",
        3 => "the core rejected its arguments",
        4 => "internal error in the core",
        _ => "the core failed",
    };
    let message = String::from_utf8_lossy(answer.bytes());
    Err(if message.is_empty() {
        format!("{what} (status {status})")
    } else {
        format!("{what}: {message}")
    })
}

/// Row `index` of the core's declarations table: the derive's name, its
/// helper attributes (comma-separated) and the entry's name.
#[cfg(test)]
pub fn declaration(index: u32) -> Option<(String, String, String)> {
    use std::ffi::CStr;
    let mut name = std::ptr::null();
    let mut helpers = std::ptr::null();
    let mut entry = std::ptr::null();
    // SAFETY: the out-parameters are valid; the strings are static.
    unsafe {
        if qr_declaration(index, &mut name, &mut helpers, &mut entry) == 0 {
            return None;
        }
        let text = |p: *const c_char| CStr::from_ptr(p).to_string_lossy().into_owned();
        Some((text(name), text(helpers), text(entry)))
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::wire::{read_all, Delim, Record, Writer};

    /// `#[repr(u8)] enum E { A }`, every token with its own span; returns the
    /// buffer, the span count and the span of `E`.
    fn sample_enum() -> (Vec<u8>, u32, u32) {
        let mut w = Writer::with_capacity(0);
        w.punct(b'#', false, 1);
        w.open(Delim::Bracket, 2, 2, 2);
        w.ident(false, 3, "repr");
        w.open(Delim::Parenthesis, 4, 4, 4);
        w.ident(false, 5, "u8");
        w.close();
        w.close();
        w.ident(false, 6, "enum");
        w.ident(false, 7, "E");
        w.open(Delim::Brace, 8, 8, 8);
        w.ident(false, 9, "A");
        w.close();
        (w.into_bytes(), 10, 7)
    }

    #[test]
    fn answers_read_cleanly_and_keep_input_spans() {
        let (input, span_count, name_span) = sample_enum();
        for derive in [Derive::Serialize, Derive::Deserialize] {
            let answer = expand(derive, &input, span_count).unwrap();
            let mut names = 0;
            for record in read_all(answer.bytes(), span_count).unwrap() {
                if let Record::Ident {
                    text: "E", span, ..
                } = record
                {
                    assert_eq!(span, name_span);
                    names += 1;
                }
            }
            assert!(names > 0, "the answer never names the enum");
        }
    }

    #[test]
    fn core_failures_carry_its_message() {
        let err = expand(Derive::Serialize, &[9], 1).err().unwrap();
        assert!(
            err.starts_with("the core rejected the token buffer: unknown tag"),
            "{err}"
        );
        let err = expand(Derive::Serialize, &[], 0).err().unwrap();
        assert!(err.starts_with("the core rejected its arguments"), "{err}");
    }

    extern "C" {
        fn malloc(size: usize) -> *mut u8;
    }

    /// An answer as the core would hand it out: in a malloc'ed buffer, which
    /// qr_bytes_free releases.
    fn core_buffer(bytes: &[u8]) -> Answer {
        if bytes.is_empty() {
            return Answer(Bytes {
                data: std::ptr::null_mut(),
                len: 0,
            });
        }
        // SAFETY: a fresh allocation of `bytes.len()` bytes, filled before use.
        unsafe {
            let data = malloc(bytes.len());
            assert!(!data.is_null());
            std::ptr::copy_nonoverlapping(bytes.as_ptr(), data, bytes.len());
            Answer(Bytes {
                data,
                len: bytes.len(),
            })
        }
    }

    #[test]
    fn every_status_becomes_a_readable_error() {
        let cases: &[(c_int, &[u8], &str)] = &[
            (
                1,
                b"unknown tag at byte 3",
                "the core rejected the token buffer: unknown tag at byte 3",
            ),
            (2, b"", "the core ran out of memory (status 2)"),
            (
                3,
                b"empty span table",
                "the core rejected its arguments: empty span table",
            ),
            (4, b"boom", "internal error in the core: boom"),
            (77, b"", "the core failed (status 77)"),
            (
                4,
                b"bad \xff byte",
                "internal error in the core: bad \u{fffd} byte",
            ),
        ];
        for &(status, message, expected) in cases {
            let err = outcome(status, core_buffer(message)).err();
            assert_eq!(err.as_deref(), Some(expected), "status {status}");
        }
        let Ok(answer) = outcome(QR_OK, core_buffer(&[5])) else {
            panic!("a good answer refused");
        };
        assert_eq!(answer.bytes(), [5]);
    }

    /// A null buffer with a length would be a slice made from nothing.
    #[test]
    fn a_null_buffer_with_a_length_is_refused() {
        for status in [QR_OK, 1] {
            let answer = Answer(Bytes {
                data: std::ptr::null_mut(),
                len: 12,
            });
            let err = outcome(status, answer).err();
            assert_eq!(
                err.as_deref(),
                Some("the core answered with a null buffer of 12 bytes")
            );
        }
    }

    /// The attributes in lib.rs are what the compiler sees; they must say what
    /// the core's table says.
    #[test]
    fn lib_declares_the_core_table() {
        let source = include_str!("lib.rs");
        let mut rest = source;
        let mut index = 0;
        while let Some(at) = rest.find("#[proc_macro_derive(") {
            rest = &rest[at + "#[proc_macro_derive(".len()..];
            let attribute = &rest[..rest.find(")]").unwrap()];
            let (name, helpers, entry) = declaration(index).expect("row missing in the core");
            let expected = if helpers.is_empty() {
                name
            } else {
                format!("{name}, attributes({helpers})")
            };
            assert_eq!(attribute, expected);
            let function = &rest[rest.find("pub fn ").unwrap() + "pub fn ".len()..];
            assert!(
                function.starts_with(&format!("{entry}(")),
                "row {index}: {entry}"
            );
            index += 1;
        }
        assert_eq!(index, 4);
        assert!(declaration(index).is_none());
    }
}
