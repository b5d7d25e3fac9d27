# The Windows cross build, included by the top CMakeLists.txt: everything that needs no Qt (shared services, engine,
# Windows layer, the --mcp role and the program with it), the unit tests of those, and the Windows layer's own test
# program; ctest runs them all under wine. Qt for Windows cannot be built here, so the tray role is not in it.
set(ORMIVAST_WIN_CAPRAZ ON)
enable_language(RC)
find_package(Threads REQUIRED)
# mingw-w64's g++ 12 reports -Wrestrict inside std::basic_string for plain string concatenation at -O2 and above
# (a known false positive of that release); it is not an error of ours.
target_compile_options(ormivast_uyarilar INTERFACE -Wno-restrict)

# PCRE2 and ICU, built for mingw-w64 by scripts/win-libs; the same target names as the Linux build finds.
set(ORMIVAST_WIN_KUTUPHANELER ${CMAKE_SOURCE_DIR}/build/win-libs/prefix CACHE PATH
    "Prefix with PCRE2 and ICU built for mingw-w64 (scripts/win-libs)")
set(kutuphane ${ORMIVAST_WIN_KUTUPHANELER})
foreach(dosya lib/libpcre2-32.a lib/libsicuuc.a lib/libsicudt.a include/pcre2.h include/unicode/uchar.h)
    if(NOT EXISTS ${kutuphane}/${dosya})
        message(FATAL_ERROR "${kutuphane}/${dosya} is missing: run scripts/win-libs first")
    endif()
endforeach()
add_library(PkgConfig::PCRE2 STATIC IMPORTED)
set_target_properties(PkgConfig::PCRE2 PROPERTIES
    IMPORTED_LOCATION ${kutuphane}/lib/libpcre2-32.a
    INTERFACE_INCLUDE_DIRECTORIES ${kutuphane}/include
    INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
# ICU's common library alone: the character properties and case mappings the program uses are compiled into it, and
# the data library is ICU's stub, so no data file is ever looked for.
add_library(ICU::data STATIC IMPORTED)
set_target_properties(ICU::data PROPERTIES IMPORTED_LOCATION ${kutuphane}/lib/libsicudt.a)
add_library(ICU::uc STATIC IMPORTED)
set_target_properties(ICU::uc PROPERTIES
    IMPORTED_LOCATION ${kutuphane}/lib/libsicuuc.a
    INTERFACE_INCLUDE_DIRECTORIES ${kutuphane}/include
    INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION
    INTERFACE_LINK_LIBRARIES "ICU::data;advapi32")
# nlohmann-json is headers only: its folder is linked into the build tree, so the host's /usr/include stays out of
# the cross compiler's search path.
set(json_baslik ${CMAKE_BINARY_DIR}/nlohmann-json)
file(MAKE_DIRECTORY ${json_baslik})
file(CREATE_LINK /usr/include/nlohmann ${json_baslik}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${json_baslik})

include_directories(${CMAKE_SOURCE_DIR})
add_subdirectory(ormivast)
if(ORMIVAST_TESTLER)
    enable_testing()
    add_subdirectory(tests/windows)
    add_subdirectory(tests/sistem_win)
endif()
