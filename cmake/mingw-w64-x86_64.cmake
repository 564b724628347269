# Cross-builds Quillora for 64-bit Windows on Debian with mingw-w64.
#   tools/configure-windows, which runs
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake ...
# The posix threads variant of the compiler is used: GoogleTest, built from
# source for the tests, includes <mutex> and <condition_variable> on
# Windows, which the win32 variant's C++ runtime (GCC 12) lacks. The program
# itself starts no thread. Test programs are run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLORA_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${QUILLORA_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUILLORA_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUILLORA_MINGW_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR NAMES ${QUILLORA_MINGW_TRIPLE}-gcc-ar-posix ${QUILLORA_MINGW_TRIPLE}-ar)
find_program(CMAKE_RANLIB NAMES ${QUILLORA_MINGW_TRIPLE}-gcc-ranlib-posix
             ${QUILLORA_MINGW_TRIPLE}-ranlib)
find_program(CMAKE_STRIP NAMES ${QUILLORA_MINGW_TRIPLE}-strip)

# Libraries and headers come from the target's own root only; programs that
# run during the build come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QUILLORA_WINE NAMES wine)
if(QUILLORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLORA_WINE})
endif()
