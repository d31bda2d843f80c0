// The core's optional parts: each is a cargo feature of quarn_repr, off by
// default, with the sources under core/src that only it needs. Without the
// feature build.rs leaves those files out and defines the macro for the
// rest of the core, whose stubs (core/src/entry/features.cpp) stand in for
// the feature's entry points and refuse the attribute that asks for it.
// CMake, the tool's cargo build and the digest take every file whatever the
// features; scripts/core-sources.sh and tests/build_toolchain.rs read this
// table to check both builds. A new feature is one more entry here, one in
// Cargo.toml's `[features]` and its stubs.

pub struct Feature {
    /// What cargo sets for the build script when the feature is on.
    pub variable: &'static str,
    /// The line that each unit starts with when the feature is off.
    pub without: &'static str,
    /// Its sources, relative to core/src.
    pub files: &'static [&'static str],
}

pub const FEATURES: [Feature; 3] = [
    Feature {
        variable: "CARGO_FEATURE_NAMES",
        without: "#define QUARN_REPR_WITHOUT_NAMES 1\n",
        files: &["analysis/names.cpp", "generate/names.cpp"],
    },
    Feature {
        variable: "CARGO_FEATURE_ALTERNATIVES",
        without: "#define QUARN_REPR_WITHOUT_ALTERNATIVES 1\n",
        files: &["analysis/alternatives.cpp", "generate/alternatives.cpp"],
    },
    Feature {
        variable: "CARGO_FEATURE_TAGGED",
        without: "#define QUARN_REPR_WITHOUT_TAGGED 1\n",
        files: &[
            "analysis/tagged.cpp",
            "generate/tagged.cpp",
            "generate/tagged_serialize.cpp",
            "generate/tagged_deserialize.cpp",
        ],
    },
];
