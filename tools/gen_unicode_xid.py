#!/usr/bin/env python3
"""Writes the Unicode tables of the token model and the lexer from Python's
Unicode database:

  core/src/tokens/printable.hpp  what Rust's char::escape_debug leaves raw
                                 (everything but Cc Cf Cs Co Cn Zl Zp Zs, the
                                 space aside), for every escaped string body
  lexer/unicode_xid.hpp          XID_Start / XID_Continue, Grapheme_Extend,
                                 and the canonical data that NFC needs

Python's str.isidentifier() follows XID_Start / XID_Continue and
str.isprintable() excludes the same categories as Rust's printable test.
Python has no Grapheme_Extend property: it is Mn + Me + Other_Grapheme_Extend,
the last one listed below as rustc's standard library has it.

Tables are sorted, disjoint, inclusive ranges of 16-bit offsets within a
plane, with an index of where each plane's ranges begin; ASCII is classified
by the code that reads them.

Usage: python3 tools/gen_unicode_xid.py [ROOT]   (ROOT: the repository)
"""

import os
import sys
import unicodedata

MAX = 0x10FFFF
VERSION = unicodedata.unidata_version

# Other_Grapheme_Extend (PropList.txt) beyond Python's Mn/Me, as the Unicode 17
# data of rustc 1.95 has it; ZWNJ and the tags are format characters, escaped
# as non-printable either way.
OTHER_GRAPHEME_EXTEND = [
    (0x9BE, 0x9BE), (0x9D7, 0x9D7), (0xB3E, 0xB3E), (0xB57, 0xB57), (0xBBE, 0xBBE),
    (0xBD7, 0xBD7), (0xCC0, 0xCC0), (0xCC2, 0xCC2), (0xCC7, 0xCC8), (0xCCA, 0xCCB),
    (0xCD5, 0xCD6), (0xD3E, 0xD3E), (0xD57, 0xD57), (0xDCF, 0xDCF), (0xDDF, 0xDDF),
    (0x1715, 0x1715), (0x1734, 0x1734), (0x1B35, 0x1B35), (0x1B3B, 0x1B3B),
    (0x1B3D, 0x1B3D), (0x1B43, 0x1B44), (0x1BAA, 0x1BAA), (0x1BF2, 0x1BF3),
    (0x200C, 0x200C), (0x302E, 0x302F), (0xA953, 0xA953), (0xA9C0, 0xA9C0),
    (0xFF9E, 0xFF9F), (0x111C0, 0x111C0), (0x11235, 0x11235), (0x1133E, 0x1133E),
    (0x1134D, 0x1134D), (0x11357, 0x11357), (0x114B0, 0x114B0), (0x114BD, 0x114BD),
    (0x115AF, 0x115AF), (0x116B6, 0x116B6), (0x11930, 0x11930), (0x1193D, 0x1193D),
    (0x16FF0, 0x16FF1), (0x1D165, 0x1D166), (0x1D16D, 0x1D172), (0xE0020, 0xE007F),
]
# Mn in Python's data, a spacing mark (Mc) since Unicode 15.
NOT_GRAPHEME_EXTEND = {0x1171E}


def is_surrogate(cp):
    return 0xD800 <= cp <= 0xDFFF


def xid_start(cp):
    return not is_surrogate(cp) and chr(cp).isidentifier()


def xid_continue(cp):
    return not is_surrogate(cp) and ("a" + chr(cp)).isidentifier()


def non_printable(cp):
    return is_surrogate(cp) or not chr(cp).isprintable()


OTHER_EXTEND = {cp for lo, hi in OTHER_GRAPHEME_EXTEND for cp in range(lo, hi + 1)}


def grapheme_extend(cp):
    if is_surrogate(cp) or cp in NOT_GRAPHEME_EXTEND:
        return False
    return cp in OTHER_EXTEND or unicodedata.category(chr(cp)) in ("Mn", "Me")


def ranges(pred):
    """Inclusive ranges of code points from U+0080 up, split at planes."""
    out = []
    lo = None
    for cp in range(0x80, MAX + 2):
        hit = cp <= MAX and pred(cp)
        if hit and lo is not None and cp & 0xFFFF == 0:
            out.append((lo, cp - 1))
            lo = cp
        elif hit and lo is None:
            lo = cp
        elif not hit and lo is not None:
            out.append((lo, cp - 1))
            lo = None
    return out


def wrap(items, indent="  ", width=100):
    lines = []
    line = indent
    for item in items:
        if len(line) + len(item) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += item + " "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def range_table(name, rs):
    planes = [0] * 18
    for lo, _ in rs:
        planes[(lo >> 16) + 1] += 1
    for p in range(1, 18):
        planes[p] += planes[p - 1]
    items = [f"{{0x{lo & 0xFFFF:x}, 0x{hi & 0xFFFF:x}}}," for lo, hi in rs]
    return (f"inline constexpr Range16 {name}_ranges[] = {{\n{wrap(items)}\n}};\n"
            f"inline constexpr std::uint16_t {name}_planes[18] = {{\n"
            f"{wrap(f'{p},' for p in planes)}\n}};\n"
            f"inline constexpr RangeTable {name}{{{name}_ranges, {name}_planes}};")


def canonical_decompositions():
    out = []
    for cp in range(0x80, MAX + 1):
        if is_surrogate(cp):
            continue
        d = unicodedata.decomposition(chr(cp))
        if not d or d.startswith("<"):
            continue
        parts = [int(x, 16) for x in d.split()]
        first, second = parts[0], parts[1] if len(parts) > 1 else 0
        # A pair that NFC puts back together (not a composition exclusion).
        composes = second != 0 and unicodedata.normalize("NFC", chr(cp)) == chr(cp)
        out.append((cp, first, second, composes))
    return out


def combining_runs():
    runs = []
    prev = 0
    for cp in range(0x80, MAX + 1):
        c = 0 if is_surrogate(cp) else unicodedata.combining(chr(cp))
        if c != prev:
            runs.append((cp, c))
            prev = c
    return runs


HEADER = f"""\
// Generated by tools/gen_unicode_xid.py (Unicode {VERSION}); do not edit."""


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def printable_header():
    return f"""\
{HEADER}
// Which characters an escaped string body keeps raw, as Rust's escape_debug
// decides: all but the categories Cc Cf Cs Co Cn Zl Zp Zs (the space aside).
#pragma once

#include <cstdint>

namespace quarn_repr::unicode {{

struct Range16 {{
  std::uint16_t lo;
  std::uint16_t hi;
}};

// Ranges within planes: those of plane P are ranges[planes[P]..planes[P + 1]).
struct RangeTable {{
  const Range16* ranges;
  const std::uint16_t* planes;
}};

inline bool contains(const RangeTable& table, char32_t c) {{
  if (c > 0x10ffff) return false;
  const auto low = static_cast<std::uint16_t>(c & 0xffff);
  std::uint32_t lo = table.planes[c >> 16];
  std::uint32_t hi = table.planes[(c >> 16) + 1];
  while (lo < hi) {{
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (low > table.ranges[mid].hi) {{
      lo = mid + 1;
    }} else if (low < table.ranges[mid].lo) {{
      hi = mid;
    }} else {{
      return true;
    }}
  }}
  return false;
}}

// clang-format off
{range_table("non_printable", ranges(non_printable))}
// clang-format on

}}  // namespace quarn_repr::unicode
"""


def lexer_header():
    decomp = canonical_decompositions()
    packed = [f"0x{cp | (a << 21) | (b << 42) | (int(c) << 63):x}," for cp, a, b, c in decomp]
    by_pair = sorted((i for i, d in enumerate(decomp) if d[3]),
                     key=lambda i: (decomp[i][1], decomp[i][2]))
    runs = [f"0x{cp | (c << 21):x}," for cp, c in combining_runs()]
    return f"""\
{HEADER}
// The lexer's character classes beyond ASCII, and what NFC needs: canonical
// combining classes and canonical decompositions.
#pragma once

#include <cstdint>

#include "tokens/printable.hpp"

namespace quarn_repr::unicode {{

// clang-format off
{range_table("xid_start", ranges(xid_start))}

{range_table("xid_continue", ranges(xid_continue))}

{range_table("grapheme_extend", ranges(grapheme_extend))}

// Runs of one canonical combining class: bits 0-20 the first code point,
// 21-28 the class, which holds up to the next run.
inline constexpr std::uint32_t combining_runs[] = {{
{wrap(runs)}
}};

// Canonical decompositions, one step, sorted: bits 0-20 the character, 21-41
// the first part, 42-62 the second (0 for a singleton), bit 63 set when NFC
// composes the pair back into the character. Hangul is decomposed by rule.
inline constexpr std::uint64_t decompositions[] = {{
{wrap(packed)}
}};

// The decompositions that compose, sorted by their pair.
inline constexpr std::uint16_t compositions[] = {{
{wrap(f"{i}," for i in by_pair)}
}};
// clang-format on

}}  // namespace quarn_repr::unicode
"""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    write(os.path.join(root, "core", "src", "tokens", "printable.hpp"), printable_header())
    write(os.path.join(root, "lexer", "unicode_xid.hpp"), lexer_header())


if __name__ == "__main__":
    main()
