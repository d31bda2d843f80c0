"""A copy of the plug-in whose bridge times itself, for the breakdown of one
expansion: reading the input stream, the core, building the output stream.

The product carries no timing hooks; this patches a copy of src/ instead, by
wrapping functions found by name at the top level of their files:
  - every derive entry in lib.rs (the whole call),
  - `expand` in ffi.rs (the core, behind the C ABI),
  - `to_wire` in tokens.rs (reading the input stream).
Building the output stream is the rest of the call. Each wrapper keeps the
function's signature, so the bridge may change inside without this noticing;
a function that is gone is reported, not guessed at.

With $BENCH_BRIDGE_LOG set, every derive call rewrites that file with the
process's running totals as one JSON object.
"""
import re
import shutil
from pathlib import Path

# Slots of the running totals, in nanoseconds but for the counts.
SLOTS = ("total", "read", "core", "calls", "in_tokens", "out_tokens")

TIMING_MODULE = """
// Added by bench/bridge_timing.py: running totals of the bridge's phases.
mod __bench {
    use proc_macro::{TokenStream, TokenTree};
    use std::sync::atomic::{AtomicU64, Ordering};
    use std::time::Instant;

    static SLOTS: [AtomicU64; 6] = [
        AtomicU64::new(0), AtomicU64::new(0), AtomicU64::new(0),
        AtomicU64::new(0), AtomicU64::new(0), AtomicU64::new(0),
    ];

    pub(crate) fn time<T>(slot: usize, f: impl FnOnce() -> T) -> T {
        let start = Instant::now();
        let out = f();
        SLOTS[slot].fetch_add(start.elapsed().as_nanos() as u64, Ordering::Relaxed);
        out
    }

    fn count(stream: &TokenStream) -> u64 {
        let mut n = 0;
        for tree in stream.clone() {
            n += 1;
            if let TokenTree::Group(group) = tree {
                n += count(&group.stream());
            }
        }
        n
    }

    pub(crate) fn entry(input: TokenStream, f: impl FnOnce(TokenStream) -> TokenStream) -> TokenStream {
        let log = std::env::var_os("BENCH_BRIDGE_LOG");
        let in_tokens = if log.is_some() { count(&input) } else { 0 };
        let out = time(0, move || f(input));
        let Some(log) = log else { return out };
        SLOTS[3].fetch_add(1, Ordering::Relaxed);
        SLOTS[4].fetch_add(in_tokens, Ordering::Relaxed);
        SLOTS[5].fetch_add(count(&out), Ordering::Relaxed);
        let names = ["total", "read", "core", "calls", "in_tokens", "out_tokens"];
        let mut text = String::from("{");
        for (i, name) in names.iter().enumerate() {
            if i > 0 {
                text.push_str(", ");
            }
            text.push_str(&format!("\\"{}\\": {}", name, SLOTS[i].load(Ordering::Relaxed)));
        }
        text.push_str("}\\n");
        let _ = std::fs::write(log, text);
        out
    }
}
"""


def _signature(text, name):
    """(start, end, params, ret) of the top-level `fn name(..) -> ret {` in
    `text`, or None. `end` is just past the `{`."""
    m = re.search(r"^(pub(\([^)]*\))? )?fn " + re.escape(name) + r"\(", text, re.M)
    if not m:
        return None
    depth, i = 1, m.end()
    while depth and i < len(text):
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    params = text[m.end():i - 1]
    brace = text.index("{", i)
    ret = text[i:brace].strip()
    return m.start(), brace + 1, params, ret


def _arg_names(params):
    names = []
    depth, word = 0, ""
    for c in params + ",":
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        if c == "," and depth == 0:
            if word.strip():
                names.append(word.split(":")[0].strip().removeprefix("mut "))
            word = ""
        else:
            word += c
    return names


def _wrap(text, name, body):
    """Turns `fn name` into a wrapper with the same signature whose body is
    `body(inner, args)`, the original renamed to `bench_inner_name`."""
    found = _signature(text, name)
    if found is None:
        return None
    start, end, params, ret = found
    head = text[start:end - 1].rstrip()
    inner = f"bench_inner_{name}"
    args = ", ".join(_arg_names(params))
    wrapper = f"{head} {{\n    {body(inner, args)}\n}}\n\n"
    renamed = text[start:end].replace(f"fn {name}(", f"fn {inner}(", 1)
    # The copy drops the visibility: only the wrapper is called from outside.
    renamed = re.sub(r"^pub(\([^)]*\))? ", "", renamed)
    return text[:start] + wrapper + "#[allow(clippy::all)]\n" + renamed + text[end:]


def timed_copy(src, dest):
    """Copies the snapshot `src` to `dest` with a self-timing bridge.
    Returns a list of problems; empty when every phase is timed."""
    if dest.exists():
        shutil.rmtree(dest)
    shutil.copytree(src, dest)
    problems = []
    lib = dest / "src" / "lib.rs"
    text = lib.read_text(encoding="utf-8")
    entries = re.findall(r"^#\[proc_macro_derive\([^\]]*\)\]\s*pub fn (\w+)\(", text, re.M)
    if not entries:
        problems.append("lib.rs: no `#[proc_macro_derive]` entry found")
    for entry in entries:
        wrapped = _wrap(text, entry, lambda inner, args:
                        f"crate::__bench::entry(input, {inner})")
        if wrapped is None or _arg_names(_signature(text, entry)[2]) != ["input"]:
            problems.append(f"lib.rs: no `fn {entry}(input: TokenStream)`")
            continue
        text = wrapped
    lib.write_text(text + TIMING_MODULE, encoding="utf-8")

    def time_in(path, name, slot):
        file = dest / "src" / path
        text = file.read_text(encoding="utf-8")
        wrapped = _wrap(text, name, lambda inner, args:
                        f"crate::__bench::time({slot}, move || {inner}({args}))")
        if wrapped is None:
            problems.append(f"{path}: no `fn {name}` found")
            return
        file.write_text(wrapped, encoding="utf-8")

    time_in("tokens.rs", "to_wire", SLOTS.index("read"))
    time_in("ffi.rs", "expand", SLOTS.index("core"))
    return problems
