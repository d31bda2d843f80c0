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

#[derive(Clone, Copy)]
pub enum Derive {
    Serialize = 0,
    Deserialize = 1,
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
    // the core neither keeps nor frees either, and never unwinds.
    let status = unsafe {
        qr_expand(
            derive as c_int,
            input.as_ptr(),
            input.len(),
            span_count,
            &mut answer.0,
        )
    };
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
