// What build.rs decides about the C++ toolchain from the target alone: the
// standard the core is written to, the flags that select it, and the C++
// runtime to link. A file of its own so that tests/build_toolchain.rs can
// check the decisions without running a build. Plain code, as in build.rs:
// every generic instance here is compile time of each clean build.

/// The C++ standard the core needs: the floor a compiler must reach.
pub const STANDARD: &str = "17";

/// What the probe's `#error` says, to tell a compiler below the standard
/// from one that fails for another reason.
pub const PROBE_MARKER: &str = "quarn_repr needs C++17";

/// Flags that put the compiler in the core's language mode. The core keeps
/// its errors as values, so it is built without exceptions and RTTI, which
/// also spares every unit their cost.
pub fn language_flags(msvc: bool) -> &'static [&'static str] {
    if msvc {
        &["/std:c++17", "/EHs-c-", "/GR-"]
    } else {
        &["-std=c++17", "-fno-exceptions", "-fno-rtti"]
    }
}

/// A unit that compiles only in the core's standard or a later one: its
/// `#error` names the standard, and a compiler whose `__cplusplus` claims
/// more than it builds still fails on the feature. MSVC keeps `__cplusplus`
/// at 1997 unless asked, hence `_MSVC_LANG`.
pub fn probe_source() -> &'static str {
    "#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L\n\
     #error quarn_repr needs C++17\n\
     #endif\n\
     template <class T> constexpr int pick(T t) { if constexpr (sizeof(T) > 1) return 1; else return t; }\n\
     inline constexpr int probe = pick(1);\n"
}

/// Whether `part` is one of the triple's dash-separated parts, or begins
/// one (`wasi` in `wasm32-wasip1`).
fn has(target: &str, part: &str) -> bool {
    let (target, part) = (target.as_bytes(), part.as_bytes());
    let mut start: usize = 0;
    while start + part.len() <= target.len() {
        if (start == 0 || target[start - 1] == b'-') && &target[start..start + part.len()] == part {
            return true;
        }
        start += 1;
    }
    false
}

/// The C++ runtime to link for a target: `None` when the compiler names its
/// own in the objects (MSVC), else the library the platform's usual compiler
/// links by default. `CXXSTDLIB` overrides this in build.rs.
pub fn runtime(target: &str) -> Option<&'static str> {
    if has(target, "msvc") {
        None
    } else if has(target, "android") || has(target, "androideabi") {
        // The NDK ships libc++ only, as a shared and a static library.
        Some("c++_shared")
    } else if has(target, "apple")
        || has(target, "freebsd")
        || has(target, "openbsd")
        || has(target, "fuchsia")
        || has(target, "ohos")
        || has(target, "aix")
        || has(target, "gnullvm")
        || has(target, "wasi")
    {
        // Their system compiler is clang with libc++; so are LLVM's MinGW
        // flavour and the WASI SDK.
        Some("c++")
    } else {
        Some("stdc++")
    }
}
