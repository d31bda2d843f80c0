// Finding the C++ sources the build scripts compile. A file of its own so
// that tests/build_toolchain.rs can check it without running a build. Plain
// code, as in build.rs.

use crate::text::{cat, ends_with, io_error};
use std::fs;

/// Every `.cpp` under `dir`, with its size in bytes.
pub fn find_sources(dir: &str, found: &mut Vec<(u64, String)>) -> Result<(), String> {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(e) => return Err(io_error("read", dir, e)),
    };
    for entry in entries {
        let entry = match entry {
            Ok(entry) => entry,
            Err(e) => return Err(io_error("read", dir, e)),
        };
        let name = entry.file_name();
        let Some(name) = name.to_str() else {
            return Err(cat(&["a file name under ", dir, " is not UTF-8"]));
        };
        let path = cat(&[dir, "/", name]);
        let meta = match entry.metadata() {
            Ok(meta) => meta,
            Err(e) => return Err(io_error("read", &path, e)),
        };
        if meta.is_dir() {
            find_sources(&path, found)?;
        } else if ends_with(name, ".cpp") {
            found.push((meta.len(), path));
        }
    }
    Ok(())
}
