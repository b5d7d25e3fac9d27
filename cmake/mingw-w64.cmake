# Cross build for 64-bit Windows with mingw-w64 (the posix thread variant, for std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORMIVAST_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORMIVAST_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORMIVAST_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ORMIVAST_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORMIVAST_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: with -static-libgcc -static-libstdc++ alone the programs still import libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
