//! The build script's decisions checked without running a build: the C++
//! runtime each platform's compiler links, which files are the core's
//! sources, which of them each feature takes, and how they are dealt into
//! units.

#[allow(dead_code)]
#[path = "../toolchain/cxx.rs"]
mod cxx;
#[path = "../toolchain/features.rs"]
mod features;
#[path = "../toolchain/sources.rs"]
mod sources;
#[allow(dead_code)]
#[path = "../toolchain/text.rs"]
mod text;
// `weigh` is the build scripts'; units.rs walks its slices by index, as they do.
#[allow(dead_code, clippy::needless_range_loop)]
#[path = "../toolchain/units.rs"]
mod units;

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

/// As many units as the jobs allow, but none beyond what keeps each about
/// two thirds of the largest file; largest first into the lightest, the
/// same whatever order the files were found in.
#[test]
fn units_follow_the_jobs_and_the_largest_file() {
    let files = [("a", 10), ("b", 7), ("c", 5), ("d", 3), ("e", 2), ("f", 1)];
    let cases: &[(usize, &[&[&str]])] = &[
        (1, &[&["a", "b", "c", "d", "e", "f"]]),
        (2, &[&["a", "d", "f"], &["b", "c", "e"]]),
        (3, &[&["a"], &["b", "e"], &["c", "d", "f"]]),
        // 28 bytes in units of about two thirds of 10: five.
        (5, &[&["a"], &["b"], &["c"], &["d"], &["e", "f"]]),
        (16, &[&["a"], &["b"], &["c"], &["d"], &["e", "f"]]),
        // A job count of 0 still compiles.
        (0, &[&["a", "b", "c", "d", "e", "f"]]),
    ];
    for (jobs, want) in cases {
        for reversed in [false, true] {
            let mut sources: Vec<(u64, &'static str)> =
                files.iter().map(|(name, len)| (*len, *name)).collect();
            if reversed {
                sources.reverse();
            }
            let got = units::group(&mut sources, *jobs);
            assert_eq!(got, *want, "jobs {jobs}, reversed {reversed}");
        }
    }
    // Equal sizes: ordered by path, and as many units as files.
    let mut same = [(4, "x"), (4, "y"), (4, "w")];
    assert_eq!(units::group(&mut same, 8), [["y"], ["x"], ["w"]]);
    // Empty files: no size to divide by.
    let mut empty = [(0, "x"), (0, "y")];
    assert_eq!(units::group(&mut empty, 8), [["y"], ["x"]]);
}

/// What counts of a source's size: its code, not its comments, blanks or
/// the text inside its literals, raw strings with a delimiter included.
#[test]
fn code_size_counts_code_alone() {
    let cases: &[(&str, u64)] = &[
        ("int x = 1;", 7),
        ("int x; // a comment\n/* and\n another */ int y;", 10),
        ("f(\"text, \\\"quoted\\\" // not a comment\");", 6),
        ("c = '\"'; d = '\\''; n = 1'000'000;", 22),
        ("t = R\"(a \"quoted\" text)\"; u = R\"x(y)\")x\";", 10),
        ("unterminated = \"", 15),
        ("R\"(unterminated", 2),
        ("R\"no parenthesis", 2),
        ("/* unterminated", 0),
    ];
    for (text, want) in cases {
        assert_eq!(units::code_size(text.as_bytes()), *want, "{text}");
    }
}

/// Every file whose name ends in `.cpp`, in every folder, and nothing else:
/// names shorter than the suffix, the suffix twice, or inside the name.
#[test]
fn sources_are_the_cpp_files_at_any_depth() {
    let dir = std::path::Path::new(env!("CARGO_TARGET_TMPDIR")).join("find-sources");
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(dir.join("abi/deep")).unwrap();
    let files = [
        ("a.h", false),
        ("abi/a", false),
        ("abi/x.hpp", false),
        ("abi/b.cpp", true),
        ("abi/deep/c.cpp", true),
        ("two.cpp.cpp", true),
        (".cpp", true),
        ("d.cppx", false),
        ("e.cpp.bak", false),
    ];
    for (name, _) in files {
        std::fs::write(dir.join(name), name).unwrap();
    }
    let root = dir.to_str().unwrap();
    let mut found = Vec::new();
    sources::find_sources(root, &[".cpp"], &mut found).unwrap();
    let mut got: Vec<(u64, String)> = found.iter().map(|(n, p)| (*n, p.to_string())).collect();
    got.sort_by(|a, b| a.1.cmp(&b.1));
    let mut want: Vec<(u64, String)> = files
        .iter()
        .filter(|(_, source)| *source)
        .map(|(name, _)| (name.len() as u64, format!("{root}/{name}")))
        .collect();
    want.sort_by(|a, b| a.1.cmp(&b.1));
    assert_eq!(got, want);
}

/// The digest that tells an installed core's sources from the crate's own:
/// it follows the core's C++ files, their names and their order, and
/// nothing else.
#[test]
fn core_digest_follows_the_core_files_alone() {
    let dir = std::path::Path::new(env!("CARGO_TARGET_TMPDIR")).join("core-digest");
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(dir.join("src/abi")).unwrap();
    std::fs::create_dir_all(dir.join("include")).unwrap();
    let write = |name: &str, text: &str| std::fs::write(dir.join(name), text).unwrap();
    let digest = || sources::core_digest(dir.to_str().unwrap()).unwrap();
    write("src/a.cpp", "int a;");
    write("src/abi/b.hpp", "int b;");
    write("include/c.h", "int c;");
    let first = digest();
    assert_eq!(first.len(), 8, "{first}");
    // Files that are not the core's sources.
    write("src/notes.txt", "x");
    write("src/a.cpp.orig", "x");
    write("include/d.hpp", "x");
    write("tests.cpp", "x");
    assert_eq!(digest(), first);
    // The same bytes moved from one file to another, a file renamed, one
    // added: each is other sources.
    let mut seen = vec![first];
    let changes: [(&str, Option<&str>); 4] = [
        ("src/a.cpp", Some("int a;int b;")),
        ("src/abi/b.hpp", Some("")),
        ("src/abi/b.hpp", None),
        ("src/abi/c.hpp", Some("int b;")),
    ];
    for (name, text) in changes {
        match text {
            Some(text) => write(name, text),
            None => std::fs::remove_file(dir.join(name)).unwrap(),
        }
        let now = digest();
        assert!(!seen.contains(&now), "{name}: digest {now} seen before");
        seen.push(now);
    }
}

/// `quarn-repr-expand --version` prints its cargo package's version when
/// `cargo install` builds it, and the CMake project's otherwise: both are
/// the crate's.
#[test]
fn the_tool_package_has_the_crate_version() {
    let root = std::path::Path::new(env!("CARGO_MANIFEST_DIR"));
    let version = format!("version = \"{}\"", env!("CARGO_PKG_VERSION"));
    let tool = std::fs::read_to_string(root.join("tools/expand/Cargo.toml")).unwrap();
    assert!(
        tool.lines().any(|l| l == version),
        "tools/expand/Cargo.toml lacks {version}"
    );
    let cmake = std::fs::read_to_string(root.join("CMakeLists.txt")).unwrap();
    let project = format!("project(quarn_repr VERSION {} ", env!("CARGO_PKG_VERSION"));
    assert!(cmake.contains(&project), "CMakeLists.txt lacks {project}");
}

/// The units' file names carry their number in decimal, written without the
/// formatting machinery.
#[test]
fn decimal_writes_every_digit() {
    for n in [0, 7, 10, 99, 100, 1203, usize::MAX] {
        assert_eq!(text::decimal(n), n.to_string());
    }
}

/// The table of features against what it names: Cargo.toml's features, one
/// entry each, the files under core/src, and the stubs that the macro turns
/// on; no file belongs to two features.
#[test]
fn each_feature_is_a_cargo_feature_with_its_files_and_stubs() {
    let root = std::path::Path::new(env!("CARGO_MANIFEST_DIR"));
    let manifest = std::fs::read_to_string(root.join("Cargo.toml")).unwrap();
    let section = manifest
        .split("\n[features]\n")
        .nth(1)
        .expect("a [features] table");
    let section = section.split("\n[").next().unwrap();
    let declared: Vec<&str> = section
        .lines()
        .filter(|l| !l.starts_with('#') && !l.trim().is_empty())
        .map(|l| l.split(" = ").next().unwrap())
        .collect();
    let stubs = std::fs::read_to_string(root.join("core/src/entry/features.cpp")).unwrap();
    let mut names = Vec::new();
    let mut files = Vec::new();
    for feature in &features::FEATURES {
        let name = feature
            .variable
            .strip_prefix("CARGO_FEATURE_")
            .unwrap()
            .to_lowercase();
        assert!(
            declared.contains(&name.as_str()),
            "{name} not in Cargo.toml: {declared:?}"
        );
        let define = feature.without;
        let body = define
            .strip_prefix("#define ")
            .and_then(|d| d.strip_suffix(" 1\n"));
        let macro_name = body.unwrap_or_else(|| panic!("{define:?} is not `#define NAME 1`"));
        assert!(
            stubs.contains(&format!("#ifdef {macro_name}\n")),
            "no stubs for {macro_name} in entry/features.cpp"
        );
        assert!(!feature.files.is_empty(), "{name} has no files");
        for file in feature.files {
            assert!(
                root.join("core/src").join(file).is_file(),
                "{name}: no core/src/{file}"
            );
            assert!(!files.contains(file), "{file} is in two features");
            files.push(*file);
        }
        names.push(name);
    }
    names.sort();
    let mut declared: Vec<String> = declared.iter().map(|d| d.to_string()).collect();
    declared.sort();
    assert_eq!(
        names, declared,
        "Cargo.toml's features against toolchain/features.rs"
    );
}
