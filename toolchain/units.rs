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

/// Deals `sources` (size in bytes, path) into units, largest first into the
/// lightest, for `jobs` compiles at once. The same sources give the same
/// units from build to build.
pub fn group(mut sources: Vec<(u64, String)>, jobs: usize) -> Vec<Vec<String>> {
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
    let mut sizes = Vec::new();
    let mut groups = Vec::new();
    while groups.len() < count {
        sizes.push(0);
        groups.push(Vec::new());
    }
    for (len, path) in sources {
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
