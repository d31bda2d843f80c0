// Finding the C++ sources the build scripts compile. A file of its own so
// that tests/build_toolchain.rs can check it without running a build. Plain
// code, as in build.rs, early returns included (the tests that include this
// file have no crate-wide allow for them), and nothing dropped.
// `for` would drop the listing of a folder, which `while let` over it keeps.
#![allow(clippy::question_mark, clippy::while_let_on_iterator)]

use crate::text::{cat, ends_with, io_error, leak};
use std::fs;
use std::mem::ManuallyDrop;

/// Every file under `dir` whose name ends with one of `suffixes`, with its
/// size in bytes.
pub fn find_sources(
    dir: &str,
    suffixes: &[&str],
    found: &mut Vec<(u64, &'static str)>,
) -> Result<(), &'static str> {
    let mut entries = match fs::read_dir(dir) {
        Ok(entries) => ManuallyDrop::new(entries),
        Err(e) => return Err(io_error("read", dir, e)),
    };
    while let Some(entry) = entries.next() {
        let entry = match entry {
            Ok(entry) => ManuallyDrop::new(entry),
            Err(e) => return Err(io_error("read", dir, e)),
        };
        let name = ManuallyDrop::new(entry.file_name());
        let Some(name) = name.to_str() else {
            return Err(cat(&["a file name under ", dir, " is not UTF-8"]));
        };
        let path = cat(&[dir, "/", name]);
        let meta = match entry.metadata() {
            Ok(meta) => meta,
            Err(e) => return Err(io_error("read", path, e)),
        };
        if meta.is_dir() {
            if let Err(e) = find_sources(path, suffixes, found) {
                return Err(e);
            }
            continue;
        }
        let mut i: usize = 0;
        while i < suffixes.len() {
            if ends_with(name, suffixes[i]) {
                found.push((meta.len(), path));
                break;
            }
            i += 1;
        }
    }
    Ok(())
}

/// What identifies the core's sources: the 32-bit FNV-1a hash, in hex, of
/// each of the core's files (`src/**/*.cpp`, `src/**/*.hpp` and
/// `include/**/*.h` under `core`, paths in byte order) as its path, a NUL
/// byte, its contents and a NUL byte. CMake computes the same when it builds
/// the library and installs it beside it (cmake/core-digest.cmake), so a
/// core installed from other sources is told apart from this one.
pub fn core_digest(core: &str) -> Result<&'static str, &'static str> {
    let mut files = ManuallyDrop::new(Vec::new());
    if let Err(e) = find_sources(cat(&[core, "/src"]), &[".cpp", ".hpp"], &mut files) {
        return Err(e);
    }
    if let Err(e) = find_sources(cat(&[core, "/include"]), &[".h"], &mut files) {
        return Err(e);
    }
    // Insertion sort: a few dozen paths, and no generic sort to compile.
    // The paths share their start, so they sort as their relative parts do.
    let mut i: usize = 1;
    while i < files.len() {
        let mut j = i;
        while j > 0 && files[j - 1].1 > files[j].1 {
            files.swap(j - 1, j);
            j -= 1;
        }
        i += 1;
    }
    let mut hash: u32 = 0x811c_9dc5;
    let mut index: usize = 0;
    while index < files.len() {
        let path = files[index].1;
        index += 1;
        let contents = match fs::read(path) {
            Ok(contents) => ManuallyDrop::new(contents),
            Err(e) => return Err(io_error("read", path, e)),
        };
        hash = fnv1a(hash, &path.as_bytes()[core.len() + 1..]);
        hash = fnv1a(hash, &contents);
    }
    let mut text = String::new();
    let mut shift: u32 = 32;
    while shift > 0 {
        shift -= 4;
        text.push(b"0123456789abcdef"[(hash >> shift) as usize & 15] as char);
    }
    Ok(leak(text))
}

/// Adds `bytes`, then a NUL byte, to the hash.
fn fnv1a(mut hash: u32, bytes: &[u8]) -> u32 {
    let mut i: usize = 0;
    while i < bytes.len() {
        hash = (hash ^ bytes[i] as u32).wrapping_mul(0x0100_0193);
        i += 1;
    }
    // The NUL: `hash ^ 0` is `hash`.
    hash.wrapping_mul(0x0100_0193)
}
