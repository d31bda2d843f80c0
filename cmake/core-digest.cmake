# Writes what identifies the core's sources to OUT: the 32-bit FNV-1a hash,
# in hex, of each of the core's files (src/**/*.cpp, src/**/*.hpp and
# include/**/*.h under CORE, paths in byte order) as its path, a NUL byte,
# its contents and a NUL byte. build.rs computes the same from the crate's
# own sources (toolchain/sources.rs) before it links an installed core, and
# refuses one built from other sources. FNV-1a is a few lines there, which
# every clean build compiles.
#   cmake -DCORE=<dir> -DOUT=<file> -P core-digest.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${CORE}"
     "${CORE}/src/*.cpp" "${CORE}/src/*.hpp" "${CORE}/include/*.h")
list(SORT files)

# math() evaluates one expression per call, so each call takes a chunk of
# up to 32 bytes as one nested expression: for byte b, `(h ^ b) * prime`
# masked to 32 bits (no product exceeds 57 bits).
set(hash 2166136261)
set(step " ^ 0x\\0) * 16777619 & 4294967295")
string(REPEAT "[0-9a-f]?" 62 rest)
foreach(file IN LISTS files)
  string(HEX "${file}" name)
  file(READ "${CORE}/${file}" contents HEX)
  string(REGEX MATCHALL "..${rest}" chunks "${name}00${contents}00")
  foreach(chunk IN LISTS chunks)
    string(LENGTH "${chunk}" length)
    math(EXPR length "${length} / 2")
    string(REPEAT "(" ${length} open)
    string(REGEX REPLACE ".." "${step}" steps "${chunk}")
    math(EXPR hash "${open}${hash}${steps}")
  endforeach()
endforeach()
math(EXPR hash "${hash} + 4294967296" OUTPUT_FORMAT HEXADECIMAL)
# 0x1xxxxxxxx: eight digits, leading zeros kept.
string(SUBSTRING "${hash}" 3 -1 hash)
file(WRITE "${OUT}" "${hash}\n")
