// How build.rs deals the core's sources into unity units, a file of its own
// so that tests/build_toolchain.rs can check it without running a build.
// Plain code, as in build.rs: every generic instance here is compile time of
// each clean build.
//
// The core includes only C headers and its own small ones, so a unit costs
// little beyond its code: measured per file, a compile is about 0.1 s plus
// an amount that grows with the file's size. Whatever the split, the largest
// file bounds the wall time; so the sources go into as many units as it
// takes for none to be larger than about two thirds of that file, and no
// more than the jobs can run at once, each further unit only paying its
// headers again. Two thirds, not the whole: size is only a guess of cost
// (the analysis, all inlined container code, costs half again as much per
// byte as the syntax files), and units the size of the largest file left one
// of them 0.3 s behind the rest.
//
// The size is of the code alone (`weigh`): comments, blanks and the text of
// string literals cost next to nothing, and the generators are mostly the
// Rust text of their templates. Counted in whole files, two units (-j 2)
// came out 2.6 s against 1.8 s; counted as code, 2.1 s against 2.1 s.

/// Replaces each size by the bytes of code in the file (`code_size`);
/// a file that cannot be read keeps its size, and the compile will tell.
pub fn weigh(sources: &mut [(u64, &'static str)]) {
    for i in 0..sources.len() {
        if let Ok(text) = std::fs::read(sources[i].1) {
            // Never freed, as the build scripts' text is not (text.rs).
            sources[i].0 = code_size(&std::mem::ManuallyDrop::new(text));
        }
    }
}

/// The bytes of C++ source that are not blanks, comments or the inside of
/// string and character literals (raw ones included).
pub fn code_size(text: &[u8]) -> u64 {
    let n = text.len();
    let mut count = 0;
    let mut i = 0;
    while i < n {
        let c = text[i];
        let next = if i + 1 < n { text[i + 1] } else { 0 };
        if c == b'/' && next == b'/' {
            while i < n && text[i] != b'\n' {
                i += 1;
            }
        } else if c == b'/' && next == b'*' {
            i += 2;
            while i < n && !(text[i] == b'*' && i + 1 < n && text[i + 1] == b'/') {
                i += 1;
            }
            i += 2;
        } else if c == b'R' && next == b'"' {
            // R"delimiter( ... )delimiter"
            let start = i + 2;
            let mut open = start;
            while open < n && text[open] != b'(' {
                open += 1;
            }
            let delimiter = &text[start..open];
            i = open + 1;
            while i < n && !closes_raw(text, i, delimiter) {
                i += 1;
            }
            i += delimiter.len() + 2;
            count += 2;
        } else if c == b'"' || (c == b'\'' && !(i > 0 && text[i - 1].is_ascii_alphanumeric())) {
            // A quote after a digit or letter separates digits (1'000).
            i += 1;
            while i < n && text[i] != c {
                i += if text[i] == b'\\' { 2 } else { 1 };
            }
            i += 1;
            count += 2;
        } else {
            if !c.is_ascii_whitespace() {
                count += 1;
            }
            i += 1;
        }
    }
    count
}

/// Whether the raw string with `delimiter` ends at `text[i]`: `)`, the
/// delimiter, `"`.
fn closes_raw(text: &[u8], i: usize, delimiter: &[u8]) -> bool {
    let end = i + 1 + delimiter.len();
    text[i] == b')' && end < text.len() && &text[i + 1..end] == delimiter && text[end] == b'"'
}

/// Deals `sources` (size, path) into units, largest first into the
/// lightest, for `jobs` compiles at once. The same sources give the same
/// units from build to build.
pub fn group(sources: &mut [(u64, &'static str)], jobs: usize) -> Vec<Vec<&'static str>> {
    // Largest first, ties by path; a handful of files needs no better sort.
    let mut total = 0;
    for i in 0..sources.len() {
        total += sources[i].0;
        let mut j = i;
        while j > 0 && sources[j - 1] < sources[j] {
            sources.swap(j - 1, j);
            j -= 1;
        }
    }
    let largest = if sources.is_empty() { 0 } else { sources[0].0 };
    let mut count = sources.len().min(jobs).max(1);
    if largest > 0 {
        let enough = (3 * total + 2 * largest - 1) / (2 * largest);
        if count as u64 > enough {
            count = enough as usize;
        }
    }
    let mut sizes = std::mem::ManuallyDrop::new(Vec::new());
    let mut groups = Vec::new();
    while groups.len() < count {
        sizes.push(0);
        groups.push(Vec::new());
    }
    for s in 0..sources.len() {
        let (len, path) = sources[s];
        let mut lightest = 0;
        for i in 1..sizes.len() {
            // Fewer files breaks a tie, so that no unit stays empty.
            if sizes[i] < sizes[lightest]
                || (sizes[i] == sizes[lightest] && groups[i].len() < groups[lightest].len())
            {
                lightest = i;
            }
        }
        sizes[lightest] += len;
        groups[lightest].push(path);
    }
    groups
}
