//! Compile-fail cases for the derives, checked through the real compiler.
//!
//! Every `tests/ui/*.rs` file is one binary of a single scratch crate that is
//! built once. A case lists the errors it must produce in its leading
//! comments, one per line:
//!
//! ```text
//! //~ ERROR 4:10 input must be an enum
//! ```
//!
//! meaning an `error:` (no error code) at line 4, column 10 (both 1-based, as
//! rustc prints them) of the case file with exactly that message;
//! `//~ ERROR[E0081] 4:10 ...` is an error with that code. A case must
//! produce exactly its listed errors and nothing else; warnings are ignored.
//! The compiler prints an error that it repeats word for word once: such an
//! error is listed as many times as it occurs, and the count of errors that
//! cargo gives for the case must be the count listed.
//!
//! The scratch crate turns on every feature of quarn_repr; the cases in
//! `tests/ui/without-features` are a second crate with none, where an enum
//! that asks for a feature gets the error that names it.

use std::collections::BTreeMap;
use std::fmt::Write as _;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

const MARKER: &str = "//~ ERROR";

#[derive(Clone, Debug, PartialEq, Eq, PartialOrd, Ord)]
struct Diagnostic {
    line: u32,
    column: u32,
    /// `error` or `error[E0000]`.
    kind: String,
    message: String,
}

impl std::fmt::Display for Diagnostic {
    fn fmt(&self, f: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {
        write!(
            f,
            "{}:{}: {}: {}",
            self.line, self.column, self.kind, self.message
        )
    }
}

struct Case {
    name: String,
    source: PathBuf,
    expected: Vec<Diagnostic>,
}

fn parse_expectations(name: &str, text: &str) -> Result<Vec<Diagnostic>, String> {
    let mut expected = Vec::new();
    for line in text.lines() {
        let Some(rest) = line.strip_prefix(MARKER) else {
            if line.starts_with("//~") {
                return Err(format!("{name}: malformed expectation {line:?}"));
            }
            continue;
        };
        // `[E0000]` right after the marker, or nothing, then a space.
        let (code, rest) = match rest.strip_prefix('[') {
            Some(coded) => match coded.split_once("] ") {
                Some((code, rest)) => (format!("[{code}]"), rest),
                None => (String::new(), ""),
            },
            None => (String::new(), rest.strip_prefix(' ').unwrap_or("")),
        };
        let parsed = rest.split_once(' ').and_then(|(location, message)| {
            let (l, c) = location.split_once(':')?;
            Some(Diagnostic {
                line: l.parse().ok()?,
                column: c.parse().ok()?,
                kind: format!("error{code}"),
                message: message.to_owned(),
            })
        });
        match parsed {
            Some(d) => expected.push(d),
            None => {
                return Err(format!(
                    "{name}: expected `{MARKER} L:C message` or `{MARKER}[E0000] L:C message`, \
                     got {line:?}"
                ))
            }
        }
    }
    if expected.is_empty() {
        return Err(format!(
            "{name}: no `{MARKER}` line; every case must fail to compile"
        ));
    }
    expected.sort();
    Ok(expected)
}

fn load_cases(dir: &Path) -> Vec<Case> {
    let mut cases = Vec::new();
    let mut problems = Vec::new();
    for entry in fs::read_dir(dir).expect("read tests/ui") {
        let path = entry.expect("read tests/ui entry").path();
        if path.extension().and_then(|e| e.to_str()) != Some("rs") {
            continue;
        }
        let name = path.file_stem().unwrap().to_str().unwrap().to_owned();
        let text = fs::read_to_string(&path).expect("read case");
        match parse_expectations(&name, &text) {
            Ok(expected) => cases.push(Case {
                name,
                source: path,
                expected,
            }),
            Err(e) => problems.push(e),
        }
    }
    assert!(
        problems.is_empty(),
        "bad case files:\n{}",
        problems.join("\n")
    );
    assert!(!cases.is_empty(), "no cases in {}", dir.display());
    cases.sort_by(|a, b| a.name.cmp(&b.name));
    cases
}

/// Lays out the scratch crate: every case as its own `[[bin]]`, copied
/// verbatim so that line numbers match the case file.
fn write_scratch_crate(root: &Path, cases: &[Case], features: &str) {
    let manifest_dir = Path::new(env!("CARGO_MANIFEST_DIR"));
    let bin_dir = root.join("src/bin");
    // Stale binaries of renamed or deleted cases must not linger.
    let _ = fs::remove_dir_all(&bin_dir);
    fs::create_dir_all(&bin_dir).expect("create scratch crate");

    let mut manifest = String::from(
        "[package]\nname = \"quarn-ui-cases\"\nversion = \"0.0.0\"\nedition = \"2021\"\n\
         publish = false\nautobins = false\n\n\
         # Keeps the scratch crate out of any enclosing workspace.\n[workspace]\n\n\
         [dependencies]\n",
    );
    let toml_path = |p: &Path| p.display().to_string().replace('\\', "/");
    writeln!(
        manifest,
        "quarn_repr = {{ path = \"{}\", features = [{features}] }}",
        toml_path(manifest_dir)
    )
    .unwrap();
    writeln!(
        manifest,
        "quarn = {{ path = \"{}\" }}",
        toml_path(&manifest_dir.join("tests/fixtures/quarn"))
    )
    .unwrap();
    for case in cases {
        fs::copy(&case.source, bin_dir.join(format!("{}.rs", case.name))).expect("copy case");
        write!(
            manifest,
            "\n[[bin]]\nname = \"{0}\"\npath = \"src/bin/{0}.rs\"\n",
            case.name
        )
        .unwrap();
    }
    fs::write(root.join("Cargo.toml"), manifest).expect("write scratch manifest");
}

struct BuildOutput {
    /// Errors located in a case file, by case name.
    errors: BTreeMap<String, Vec<Diagnostic>>,
    /// Binaries that cargo reported as failed, with the count of errors.
    failed: BTreeMap<String, usize>,
    /// Error lines that belong to no case: a broken dependency, say.
    other: Vec<String>,
}

/// Reads `--message-format=short` output: `src/bin/<case>.rs:L:C: error: MESSAGE`.
fn parse_build_output(stderr: &str) -> BuildOutput {
    let mut out = BuildOutput {
        errors: BTreeMap::new(),
        failed: BTreeMap::new(),
        other: Vec::new(),
    };
    for line in stderr.lines() {
        if let Some(d) = parse_case_diagnostic(line) {
            if let Some((case, diagnostic)) = d {
                out.errors.entry(case).or_default().push(diagnostic);
            }
            continue;
        }
        if let Some(rest) = line.strip_prefix("error: could not compile `quarn-ui-cases` (bin \"") {
            if let Some((bin, rest)) = rest.split_once('"') {
                // `) due to 3 previous errors; 1 warning emitted`
                let count = rest
                    .split_once("due to ")
                    .and_then(|(_, n)| n.split(' ').next()?.parse().ok())
                    .unwrap_or(0);
                out.failed.insert(bin.to_owned(), count);
                continue;
            }
        }
        if line.starts_with("error") {
            out.other.push(line.to_owned());
        }
    }
    for errors in out.errors.values_mut() {
        errors.sort();
    }
    out
}

/// `None` when the line is not located in a case file; `Some(None)` for a
/// case-file line that is not an error (a warning or a note).
#[allow(clippy::option_option)]
fn parse_case_diagnostic(line: &str) -> Option<Option<(String, Diagnostic)>> {
    let rest = line.strip_prefix("src/bin/")?;
    let (case, rest) = rest.split_once(".rs:")?;
    let mut parts = rest.splitn(3, ':');
    let line_no = parts.next()?.parse().ok()?;
    let column = parts.next()?.parse().ok()?;
    let rest = parts.next()?.strip_prefix(' ')?;
    if !rest.starts_with("error") {
        return Some(None);
    }
    let (kind, message) = rest.split_once(": ")?;
    Some(Some((
        case.to_owned(),
        Diagnostic {
            line: line_no,
            column,
            kind: kind.to_owned(),
            message: message.to_owned(),
        },
    )))
}

/// The listed errors as the compiler prints them: a repeated one once.
fn printed(expected: &[Diagnostic]) -> Vec<Diagnostic> {
    let mut shown = expected.to_vec();
    shown.dedup();
    shown
}

/// Lines of a diff between two sorted lists: `-` only expected, `+` only
/// produced, blank prefix for both.
fn diff(expected: &[Diagnostic], actual: &[Diagnostic]) -> String {
    let mut out = String::new();
    let (mut i, mut j) = (0, 0);
    while i < expected.len() || j < actual.len() {
        let take_expected = j == actual.len() || (i < expected.len() && expected[i] < actual[j]);
        let take_actual = i == expected.len() || (j < actual.len() && actual[j] < expected[i]);
        if take_expected {
            writeln!(out, "    - {}", expected[i]).unwrap();
            i += 1;
        } else if take_actual {
            writeln!(out, "    + {}", actual[j]).unwrap();
            j += 1;
        } else {
            writeln!(out, "      {}", expected[i]).unwrap();
            i += 1;
            j += 1;
        }
    }
    out
}

#[test]
fn ui() {
    check_cases("tests/ui", "ui", "\"names\", \"alternatives\", \"tagged\"");
}

/// Every capability that is a feature, asked for without it.
#[test]
fn ui_without_features() {
    check_cases("tests/ui/without-features", "ui-without-features", "");
}

/// Builds the cases in `dir` as one scratch crate (`scratch_name`) whose
/// dependency on quarn_repr has `features`, and compares the errors.
fn check_cases(dir: &str, scratch_name: &str, features: &str) {
    let ui_dir = Path::new(env!("CARGO_MANIFEST_DIR")).join(dir);
    let cases = load_cases(&ui_dir);

    let scratch = Path::new(env!("CARGO_TARGET_TMPDIR")).join(scratch_name);
    write_scratch_crate(&scratch, &cases, features);

    // A target directory of its own: the outer build may still hold the lock
    // on the one this test was built in.
    let cargo = std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    let output = Command::new(cargo)
        .args([
            "build",
            "--offline",
            "--keep-going",
            "--message-format=short",
            "--quiet",
        ])
        .arg("--manifest-path")
        .arg(scratch.join("Cargo.toml"))
        .env("CARGO_TARGET_DIR", scratch.join("target"))
        .env_remove("CARGO_BUILD_TARGET_DIR")
        .env_remove("RUSTFLAGS")
        .current_dir(&scratch)
        .output()
        .expect("run cargo");
    let stderr = String::from_utf8_lossy(&output.stderr);
    let build = parse_build_output(&stderr);

    let mut report = String::new();
    if !build.other.is_empty() {
        writeln!(report, "errors outside the cases:").unwrap();
        for line in &build.other {
            writeln!(report, "    {line}").unwrap();
        }
    }
    for case in &cases {
        let actual = build.errors.get(&case.name).map_or(&[][..], Vec::as_slice);
        let count = build.failed.get(&case.name).copied();
        if actual.is_empty() && count.is_none() {
            writeln!(report, "{}: compiled without errors; expected:", case.name).unwrap();
            report.push_str(&diff(&case.expected, &[]));
        } else if actual != printed(&case.expected) {
            writeln!(report, "{}: (- expected, + produced)", case.name).unwrap();
            report.push_str(&diff(&printed(&case.expected), actual));
        } else if count != Some(case.expected.len()) {
            writeln!(
                report,
                "{}: {} errors in all, {} listed (a repeated error is printed once)",
                case.name,
                count.unwrap_or(0),
                case.expected.len()
            )
            .unwrap();
        }
    }
    assert!(
        report.is_empty(),
        "compile-fail mismatches in {}:\n{report}\nfull compiler output:\n{stderr}",
        ui_dir.display()
    );
}
