//! The build script's decisions that depend on the target alone, checked
//! without running a build: the C++ runtime each platform's compiler links.

#[allow(dead_code)]
#[path = "../toolchain/cxx.rs"]
mod cxx;

#[test]
fn cxx_runtime_for_each_known_target() {
    let cases: &[(&str, Option<&str>)] = &[
        // GNU userlands and the other platforms whose compiler is g++.
        ("x86_64-unknown-linux-gnu", Some("stdc++")),
        ("aarch64-unknown-linux-gnu", Some("stdc++")),
        ("armv7-unknown-linux-gnueabihf", Some("stdc++")),
        ("x86_64-unknown-linux-musl", Some("stdc++")),
        ("x86_64-pc-windows-gnu", Some("stdc++")),
        ("i686-pc-windows-gnu", Some("stdc++")),
        ("x86_64-unknown-netbsd", Some("stdc++")),
        ("x86_64-unknown-illumos", Some("stdc++")),
        ("x86_64-pc-solaris", Some("stdc++")),
        ("x86_64-unknown-haiku", Some("stdc++")),
        ("x86_64-unknown-dragonfly", Some("stdc++")),
        // Platforms whose system compiler is clang with libc++.
        ("aarch64-apple-darwin", Some("c++")),
        ("x86_64-apple-darwin", Some("c++")),
        ("aarch64-apple-ios", Some("c++")),
        ("x86_64-apple-ios-macabi", Some("c++")),
        ("x86_64-unknown-freebsd", Some("c++")),
        ("aarch64-unknown-openbsd", Some("c++")),
        ("x86_64-unknown-fuchsia", Some("c++")),
        ("aarch64-unknown-linux-ohos", Some("c++")),
        ("powerpc64-ibm-aix", Some("c++")),
        ("x86_64-pc-windows-gnullvm", Some("c++")),
        ("wasm32-wasip1", Some("c++")),
        ("wasm32-wasi", Some("c++")),
        // The NDK's libc++.
        ("aarch64-linux-android", Some("c++_shared")),
        ("armv7-linux-androideabi", Some("c++_shared")),
        ("x86_64-linux-android", Some("c++_shared")),
        // MSVC names its runtime in the objects.
        ("x86_64-pc-windows-msvc", None),
        ("aarch64-pc-windows-msvc", None),
        ("i686-pc-windows-msvc", None),
        ("x86_64-uwp-windows-msvc", None),
    ];
    let wrong: Vec<_> = cases
        .iter()
        .filter(|(target, want)| cxx::runtime(target) != *want)
        .map(|(target, want)| (target, want, cxx::runtime(target)))
        .collect();
    assert!(wrong.is_empty(), "(target, expected, got): {wrong:#?}");
}

/// The probe names the standard its flags select, so that the build script
/// can tell a compiler below it from one that fails for another reason.
#[test]
fn probe_matches_the_language_flags() {
    assert!(cxx::probe_source().contains(cxx::PROBE_MARKER));
    assert!(cxx::PROBE_MARKER.ends_with(&format!("C++{}", cxx::STANDARD)));
    for msvc in [false, true] {
        let std_flag = cxx::language_flags(msvc)[0];
        assert!(
            std_flag.ends_with(&format!("c++{}", cxx::STANDARD)),
            "{std_flag}"
        );
    }
}
