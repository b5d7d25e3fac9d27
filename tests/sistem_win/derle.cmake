# Configures (once) and builds the Windows cross build for the Linux ctest.
#   cmake -DKAYNAK=<source> -DHEDEF=<build folder> -DUYARI_HATA=ON|OFF -P derle.cmake
if(NOT EXISTS ${HEDEF}/CMakeCache.txt)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${KAYNAK} -B ${HEDEF} -G Ninja
                --toolchain ${KAYNAK}/cmake/mingw-w64.cmake
                -DCMAKE_BUILD_TYPE=Release -DORMIVAST_UYARI_HATA=${UYARI_HATA}
        RESULT_VARIABLE sonuc)
    if(NOT sonuc EQUAL 0)
        file(REMOVE ${HEDEF}/CMakeCache.txt)
        message(FATAL_ERROR "configuring the Windows cross build failed")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${HEDEF} RESULT_VARIABLE sonuc)
if(NOT sonuc EQUAL 0)
    message(FATAL_ERROR "building the Windows cross build failed")
endif()
