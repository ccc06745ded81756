# Cross-compiling for Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt need). BRIDGE_WINDOWS_ARCH picks x86_64 (default) or i686; the Qt for
# Windows to build against is found through CMAKE_PREFIX_PATH (scripts/build-qt-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
if(NOT BRIDGE_WINDOWS_ARCH)
  set(BRIDGE_WINDOWS_ARCH x86_64)
endif()
set(CMAKE_SYSTEM_PROCESSOR ${BRIDGE_WINDOWS_ARCH})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIDGE_WINDOWS_ARCH)
set(_triplet ${BRIDGE_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
