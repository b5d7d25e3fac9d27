# The Windows cross build, included by the top CMakeLists.txt: the libraries that build with mingw-w64 (shared
# services and the Windows layer) and the Windows layer's test program, which ctest runs under wine.
set(ORMIVAST_WIN_CAPRAZ ON)
find_package(Threads REQUIRED)
# mingw-w64's g++ 12 reports -Wrestrict inside std::basic_string for plain string concatenation at -O2 and above
# (a known false positive of that release); it is not an error of ours.
target_compile_options(ormivast_uyarilar INTERFACE -Wno-restrict)
include_directories(${CMAKE_SOURCE_DIR})
add_subdirectory(ormivast)
enable_testing()
add_subdirectory(tests/sistem_win)
