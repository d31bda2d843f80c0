"""The scratch crates and enum sources that the benchmarks build."""
import re
from pathlib import Path

DEBIAN_REGISTRY = Path("/usr/share/cargo/registry")

REPRS = ["u8", "u16", "u32", "u64", "i16", "i32", "i64", "usize"]


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def toml_path(path):
    return '"' + str(path).replace("\\", "\\\\").replace('"', '\\"') + '"'


def enum_item(name, repr_, variants, fallback, helper=True, explicit_every=5):
    """One enum as the compiler hands it to a derive (no derive attribute).

    Every `explicit_every`-th variant spells out the discriminant it would
    have anyway, so the parser also skips expressions. `helper=False` leaves
    out the `#[quarn(other)]` attribute, which only the derive knows.
    """
    lines = [f"#[repr({repr_})]", f"pub enum {name} {{"]
    for i in range(variants):
        if fallback and helper and i == variants - 1:
            lines.append("    #[quarn(other)]")
        value = f" = {i}" if i % explicit_every == 0 else ""
        lines.append(f"    V{i}{value},")
    lines.append("}")
    return "\n".join(lines) + "\n"


def registry_major(crate):
    """The highest major version of `crate` in Debian's cargo registry."""
    found = []
    for entry in DEBIAN_REGISTRY.glob(f"{crate}-*"):
        m = re.fullmatch(re.escape(crate) + r"-(\d+)\.(\d+)\.(\d+)", entry.name)
        if m and (entry / "Cargo.toml").exists():
            found.append(tuple(int(x) for x in m.groups()))
    if not found:
        raise SystemExit(f"bench: {crate} is not in {DEBIAN_REGISTRY}; run bench/run.sh, "
                         "which installs it")
    return max(found)[0]


def package(name, deps, proc_macro=False):
    text = (f'[package]\nname = "{name}"\nversion = "0.1.0"\nedition = "2021"\n'
            "publish = false\n\n")
    if proc_macro:
        text += "[lib]\nproc-macro = true\n\n"
    text += "[dependencies]\n" + "".join(f"{dep}\n" for dep in deps)
    # Each scratch crate is its own workspace, whatever lies above it.
    return text + "\n[workspace]\n"


SYN_DERIVE = """\
//! The usual parsing stack and nothing more: each derive parses its input
//! with syn and emits nothing through quote.
use proc_macro::TokenStream;

fn parse_only(input: TokenStream) -> TokenStream {
    let item = syn::parse_macro_input!(input as syn::DeriveInput);
    let _name = &item.ident;
    let out: proc_macro2::TokenStream = quote::quote! {};
    out.into()
}

#[proc_macro_derive(Serialize_repr)]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    parse_only(input)
}

#[proc_macro_derive(Deserialize_repr, attributes(quarn))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    parse_only(input)
}
"""

EMPTY_DERIVE = """\
//! The floor: a proc-macro crate whose derives do nothing at all.
use proc_macro::TokenStream;

#[proc_macro_derive(Serialize_repr)]
pub fn derive_serialize(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}

#[proc_macro_derive(Deserialize_repr, attributes(quarn))]
pub fn derive_deserialize(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
"""

USER_LIB = """\
//! A user's crate: one enum deriving both macros.
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Debug, Clone, Copy, PartialEq, Eq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum Level {
    Low = 1,
    Mid = 5,
    High = 9,
    #[quarn(other)]
    Unknown = 0,
}
"""

FRAMEWORK_DERIVE = """\
//! Stands in for a serialization framework's own derive: built on the
//! parsing stack, it parses its input with syn and writes an impl through
//! quote, as such derives do.
use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, Data, DeriveInput};

#[proc_macro_derive(Describe)]
pub fn derive_describe(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let name = &input.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    let text = name.to_string();
    let members: Vec<String> = match &input.data {
        Data::Enum(data) => data.variants.iter().map(|v| v.ident.to_string()).collect(),
        Data::Struct(data) => data
            .fields
            .iter()
            .enumerate()
            .map(|(i, f)| f.ident.as_ref().map_or_else(|| i.to_string(), ToString::to_string))
            .collect(),
        Data::Union(_) => Vec::new(),
    };
    let out = quote! {
        impl #impl_generics #name #type_generics #where_clause {
            pub const NAME: &'static str = #text;
            pub const MEMBERS: &'static [&'static str] = &[#(#members),*];
        }
    };
    out.into()
}
"""

# The same user crate beside the framework's derive, with and without the
# enum's two derives from `quarn_repr` (whichever crate provides them).
FRAMEWORK_USER_LIB = """\
//! A user's crate whose framework brings a derive on the parsing stack.
use bench_framework_derive::Describe;
{use_repr}
#[derive(Debug, Clone, Copy, PartialEq, Eq, Describe{repr_derives})]
#[repr(u8)]
pub enum Level {{
    Low = 1,
    Mid = 5,
    High = 9,
    {other}Unknown = 0,
}}

#[derive(Debug, Describe)]
pub struct Reading {{
    pub level: Level,
    pub count: u32,
}}
"""

CARGO_CONFIG = f"""\
[source.crates-io]
replace-with = "debian"

[source.debian]
directory = {toml_path(DEBIAN_REGISTRY)}

[net]
offline = true
"""


def clean_build_crates(root, scratch):
    """User crates that differ only in which crate provides the two derives:
    "quarn_repr", "quarn_repr+features" (with its features names and
    alternatives), "syn" (the parsing stack, parsing only), "empty" (derives
    that do nothing) and "empty-build" (those with a trivial build script).
    And beside a framework derive on the parsing stack: "fw" (that derive
    alone), "fw+quarn_repr" and "fw+syn".

    Returns {kind: crate dir}.
    """
    quarn = f"quarn = {{ path = {toml_path(root / 'tests' / 'fixtures' / 'quarn')} }}"
    write(scratch / ".cargo" / "config.toml", CARGO_CONFIG)

    syn_dir = scratch / "macro-syn"
    write(syn_dir / "Cargo.toml", package("bench_syn_derive", [
        f'proc-macro2 = "{registry_major("proc-macro2")}"',
        f'quote = "{registry_major("quote")}"',
        f'syn = {{ version = "{registry_major("syn")}", features = ["full"] }}',
    ], proc_macro=True))
    write(syn_dir / "src" / "lib.rs", SYN_DERIVE)

    empty_dir = scratch / "macro-empty"
    write(empty_dir / "Cargo.toml", package("bench_empty_derive", [], proc_macro=True))
    write(empty_dir / "src" / "lib.rs", EMPTY_DERIVE)

    # The floor for the build script's own compile.
    empty_build_dir = scratch / "macro-empty-build"
    text = package("bench_empty_build_derive", [], proc_macro=True)
    write(empty_build_dir / "Cargo.toml", text.replace("publish = false\n",
                                                       'publish = false\nbuild = "build.rs"\n'))
    write(empty_build_dir / "build.rs", "fn main() {}\n")
    write(empty_build_dir / "src" / "lib.rs", EMPTY_DERIVE)

    framework_dir = scratch / "macro-framework"
    write(framework_dir / "Cargo.toml", package("bench_framework_derive", [
        f'proc-macro2 = "{registry_major("proc-macro2")}"',
        f'quote = "{registry_major("quote")}"',
        f'syn = "{registry_major("syn")}"',
    ], proc_macro=True))
    write(framework_dir / "src" / "lib.rs", FRAMEWORK_DERIVE)

    providers = {
        "quarn_repr": f"quarn_repr = {{ path = {toml_path(root)} }}",
        # The same with every feature: what the crates that use them pay.
        "quarn_repr+features": (f"quarn_repr = {{ path = {toml_path(root)}, "
                                'features = ["names", "alternatives", "tagged"] }'),
        "syn": f'quarn_repr = {{ path = {toml_path(syn_dir)}, package = "bench_syn_derive" }}',
        "empty": f'quarn_repr = {{ path = {toml_path(empty_dir)}, package = "bench_empty_derive" }}',
        "empty-build": (f"quarn_repr = {{ path = {toml_path(empty_build_dir)}, "
                        'package = "bench_empty_build_derive" }'),
    }
    crates = {}
    for kind, dep in providers.items():
        user = scratch / f"user-{kind.replace('+', '-')}"
        write(user / "Cargo.toml", package("user", [quarn, dep]))
        write(user / "src" / "lib.rs", USER_LIB)
        crates[kind] = user
    framework = f"bench_framework_derive = {{ path = {toml_path(framework_dir)} }}"
    for kind, provider in (("fw", None), ("fw+quarn_repr", "quarn_repr"), ("fw+syn", "syn")):
        user = scratch / f"user-{kind.replace('+', '-')}"
        deps = [quarn, framework] + ([providers[provider]] if provider else [])
        write(user / "Cargo.toml", package("user", deps))
        write(user / "src" / "lib.rs", FRAMEWORK_USER_LIB.format(
            use_repr="use quarn_repr::{Deserialize_repr, Serialize_repr};\n" if provider else "",
            repr_derives=", Serialize_repr, Deserialize_repr" if provider else "",
            other="#[quarn(other)]\n    " if provider else ""))
        crates[kind] = user
    return crates


# The derives of the expansion crates: the macro, its entry in src/lib.rs,
# quarn-repr-expand's --derive value, and whether it declares the `quarn`
# helper attribute.
DERIVES = (
    ("Serialize_repr", "derive_serialize", "serialize", False),
    ("Deserialize_repr", "derive_deserialize", "deserialize", True),
    ("Into_repr", "derive_into", "into", True),
    ("TryFrom_repr", "derive_try_from", "try_from", True),
)


def many_enums(count, variants):
    """(name, repr, variants, fallback) for `count` enums of `variants` each."""
    return [(f"E{k}", REPRS[k % len(REPRS)], variants, k % 2 == 1) for k in range(count)]


REPLAY_DERIVE = """\
//! Hands back impls written out beforehand, picked by the enum's name: what
//! the compiler pays for code that comes out of a derive, with next to no
//! work in the macro itself.
use proc_macro::{{TokenStream, TokenTree}};

fn enum_name(input: TokenStream) -> String {{
    let mut after_enum = false;
    for tree in input {{
        if let TokenTree::Ident(ident) = tree {{
            let text = ident.to_string();
            if after_enum {{
                return text;
            }}
            after_enum = text == "enum";
        }}
    }}
    String::new()
}}

fn replay(text: &str) -> TokenStream {{
    text.parse().expect("the written-out impls lex")
}}
{entry}{derives}"""

REPLAY_ONE = """
#[proc_macro_derive({name}{helpers})]
pub fn {function}(input: TokenStream) -> TokenStream {{
    entry(input, |input| replay(match enum_name(input).as_str() {{
{arms}        _ => "",
    }}))
}}
"""

REPLAY_ENTRY = """
fn entry(input: TokenStream, f: impl FnOnce(TokenStream) -> TokenStream) -> TokenStream {
    f(input)
}
"""

# The replayed derive timing itself as bench/bridge_timing.py's bridge does,
# for the breakdown: the whole call is its own time, all of it spent
# building the output stream.
REPLAY_ENTRY_TIMED = """
static TOTAL: std::sync::atomic::AtomicU64 = std::sync::atomic::AtomicU64::new(0);
static CALLS: std::sync::atomic::AtomicU64 = std::sync::atomic::AtomicU64::new(0);

fn entry(input: TokenStream, f: impl FnOnce(TokenStream) -> TokenStream) -> TokenStream {
    use std::sync::atomic::Ordering;
    let start = std::time::Instant::now();
    let out = f(input);
    let spent = start.elapsed().as_nanos() as u64;
    let total = TOTAL.fetch_add(spent, Ordering::Relaxed) + spent;
    let calls = CALLS.fetch_add(1, Ordering::Relaxed) + 1;
    if let Some(log) = std::env::var_os("BENCH_BRIDGE_LOG") {
        let text = format!("{{\\"total\\": {total}, \\"calls\\": {calls}}}\\n");
        let _ = std::fs::write(log, text);
    }
    out
}
"""


def expansion_crates(root, scratch, label, enums, expand_item, timed=False):
    """Three crates with the same enums and the same impls:
      - "derive" derives every macro of DERIVES;
      - "written" has the impls written out as source, as quarn-repr-expand
        prints them (`expand_item(item_text, derive)`);
      - "replay" derives the same macros from a proc-macro crate that
        returns those same written-out impls, parsed into tokens.
    `timed` makes the replaying derive log its own time (see
    REPLAY_ENTRY_TIMED).

    Returns {kind: crate dir}.
    """
    quarn = f"quarn = {{ path = {toml_path(root / 'tests' / 'fixtures' / 'quarn')} }}"
    names = [name for name, _, _, _ in DERIVES]
    header = (f"//! Generated: {len(enums)} enum(s) with the impls of {', '.join(names)}.\n"
              "#![allow(dead_code)]\n")

    derived = [header, f"use quarn_repr::{{{', '.join(sorted(names))}}};\n"]
    written = [header]
    arms = {derive: [] for _, _, derive, _ in DERIVES}
    replay_dir = scratch / f"{label}-replay-macro"
    for name, repr_, variants, fallback in enums:
        item = enum_item(name, repr_, variants, fallback)
        derived.append(f"\n#[derive({', '.join(names)})]\n" + item)
        written.append("\n" + enum_item(name, repr_, variants, fallback, helper=False))
        for derive, impls in arms.items():
            text = expand_item(item, derive)
            written.append("\n" + text)
            write(replay_dir / "impls" / f"{name}.{derive}.rs", text)
            impls.append(f'        "{name}" => include_str!("../impls/{name}.{derive}.rs"),\n')

    write(replay_dir / "Cargo.toml", package(f"bench_replay_{label}", [], proc_macro=True))
    write(replay_dir / "src" / "lib.rs", REPLAY_DERIVE.format(
        entry=REPLAY_ENTRY_TIMED if timed else REPLAY_ENTRY,
        derives="".join(REPLAY_ONE.format(name=name, function=function,
                                          helpers=", attributes(quarn)" if helper else "",
                                          arms="".join(arms[derive]))
                        for name, function, derive, helper in DERIVES)))

    providers = {
        "derive": f"quarn_repr = {{ path = {toml_path(root)} }}",
        "replay": (f"quarn_repr = {{ path = {toml_path(replay_dir)}, "
                   f'package = "bench_replay_{label}" }}'),
    }
    dirs = {}
    for kind, dep in providers.items():
        dirs[kind] = scratch / f"{label}-{kind}"
        write(dirs[kind] / "Cargo.toml", package("user", [quarn, dep]))
        write(dirs[kind] / "src" / "lib.rs", "".join(derived))
    dirs["written"] = scratch / f"{label}-written"
    write(dirs["written"] / "Cargo.toml", package("user", [quarn]))
    write(dirs["written"] / "src" / "lib.rs", "".join(written))
    return dirs
