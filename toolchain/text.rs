// The few string helpers the build scripts share. Plain code, as in
// build.rs: `format!`, closures and string patterns would each add generic
// instances to compile in every clean build.

/// Joins the parts into one string: `format!` would add an instance of its
/// own for every call.
pub fn cat(parts: &[&str]) -> String {
    let mut joined = String::new();
    let mut i: usize = 0;
    while i < parts.len() {
        joined.push_str(parts[i]);
        i += 1;
    }
    joined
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

pub fn io_error(what: &str, path: &str, e: std::io::Error) -> String {
    cat(&["cannot ", what, " ", path, ": ", &e.to_string()])
}
