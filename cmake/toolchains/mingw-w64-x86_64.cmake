# Cross-builds for 64-bit Windows with MinGW-w64 g++ (Debian:
# g++-mingw-w64-x86-64). The test command runs the result under wine64.
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The -posix variant has the thread model that std::thread needs; Debian
# installs both and the plain name points at the win32 one.
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++-posix ${triple}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc-posix ${triple}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ and GCC runtimes linked in, so that the .exe runs alone: no MinGW
# DLLs to copy beside it or to put on wine's path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(QUARN_REPR_WINE NAMES wine64 wine)
if(QUARN_REPR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARN_REPR_WINE})
endif()
