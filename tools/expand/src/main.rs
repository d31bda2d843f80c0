//! `quarn-repr-expand` as `cargo install` builds it: the C++ tool, whose
//! `main` the build script compiled as `quarn_repr_expand`. This only hands
//! it the arguments and exits with its status.

use std::ffi::{c_char, c_int, CString};

extern "C" {
    fn quarn_repr_expand(argc: c_int, argv: *mut *mut c_char) -> c_int;
}

#[cfg(unix)]
extern "C" {
    fn signal(signum: c_int, handler: usize) -> usize;
}

fn main() {
    // Rust's start-up ignores SIGPIPE; a C program's does not, and the tool
    // behaves as the CMake build does: a closed pipe ends it quietly.
    #[cfg(unix)]
    // SAFETY: restores the default action (SIG_DFL, 0) of SIGPIPE (13 on
    // every Unix that Rust supports) before any other thread runs.
    unsafe {
        signal(13, 0);
    }
    let mut args = Vec::new();
    for arg in std::env::args_os() {
        args.push(CString::new(bytes(arg)).expect("an argument holds a NUL byte"));
    }
    let mut argv: Vec<*mut c_char> = args.iter().map(|a| a.as_ptr() as *mut c_char).collect();
    argv.push(std::ptr::null_mut());
    // SAFETY: argv holds argc NUL-terminated strings and a null pointer, as a
    // C `main` expects, and outlives the call.
    let status = unsafe { quarn_repr_expand(args.len() as c_int, argv.as_mut_ptr()) };
    // exit() flushes the C streams the tool wrote to.
    std::process::exit(status);
}

#[cfg(unix)]
fn bytes(arg: std::ffi::OsString) -> Vec<u8> {
    use std::os::unix::ffi::OsStringExt;
    arg.into_vec()
}

/// Windows hands wide strings; the tool reads its arguments as UTF-8.
#[cfg(not(unix))]
fn bytes(arg: std::ffi::OsString) -> Vec<u8> {
    arg.to_string_lossy().into_owned().into_bytes()
}
