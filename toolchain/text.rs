// The few string helpers the build scripts share. Plain code, as in
// build.rs: `format!`, closures and string patterns would each add generic
// instances to compile in every clean build.
//
// Text is built once and never freed (`leak`): a build script ends in a
// moment, and every owned `String` alive across a call puts an unwinding
// path that drops it after that call, which the compiler builds, checks and
// lowers in every clean build. Borrowed `&'static str`s have no drop at all.

/// `text`, kept for the rest of the process.
pub fn leak(text: String) -> &'static str {
    // Not `into_boxed_str`, whose shrinking is more code to compile.
    Box::leak(Box::new(text))
}

/// Joins the parts into one string: `format!` would add an instance of its
/// own for every call.
pub fn cat(parts: &[&str]) -> &'static str {
    let mut joined = String::new();
    let mut i: usize = 0;
    while i < parts.len() {
        joined.push_str(parts[i]);
        i += 1;
    }
    leak(joined)
}

/// Where `needle` first occurs in `haystack`.
pub fn find(haystack: &str, needle: &str) -> Option<usize> {
    let (hay, needle) = (haystack.as_bytes(), needle.as_bytes());
    let mut start: usize = 0;
    while start + needle.len() <= hay.len() {
        if &hay[start..start + needle.len()] == needle {
            return Some(start);
        }
        start += 1;
    }
    None
}

/// Whether `name` ends with `suffix`.
pub fn ends_with(name: &str, suffix: &str) -> bool {
    let (name, suffix) = (name.as_bytes(), suffix.as_bytes());
    name.len() >= suffix.len() && &name[name.len() - suffix.len()..] == suffix
}

/// A small number in decimal, without the formatting machinery.
pub fn decimal(mut n: usize) -> &'static str {
    let mut digits = [0u8; 20];
    let mut start = digits.len();
    loop {
        start -= 1;
        digits[start] = b'0' + (n % 10) as u8;
        n /= 10;
        if n == 0 {
            break;
        }
    }
    let mut text = String::new();
    while start < digits.len() {
        text.push(digits[start] as char);
        start += 1;
    }
    leak(text)
}

pub fn io_error(what: &str, path: &str, e: std::io::Error) -> &'static str {
    let said = leak(e.to_string());
    cat(&["cannot ", what, " ", path, ": ", said])
}
