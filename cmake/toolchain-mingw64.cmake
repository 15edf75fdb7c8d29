# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The posix
# thread model is the one whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELA_MINGW_TRIPLE}-windres)

# Libraries come from the mingw-w64 tree, and from the folders the build
# script installs its own static builds into (a list in VELA_WINDOWS_PREFIXES).
set(CMAKE_FIND_ROOT_PATH /usr/${VELA_MINGW_TRIPLE})
if(DEFINED ENV{VELA_WINDOWS_PREFIXES})
  string(REPLACE ":" ";" vela_prefixes "$ENV{VELA_WINDOWS_PREFIXES}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${vela_prefixes})
endif()
# The Windows platform's own search prefixes are Windows folders; the top of
# each root above is where its packages are.
list(APPEND CMAKE_PREFIX_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained program: no libgcc, libstdc++ or winpthread DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
