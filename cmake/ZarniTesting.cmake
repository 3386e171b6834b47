# zarni_add_gtest(NAME <name> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest program registered as one ctest test. In the cross build ctest runs it through
# CMAKE_CROSSCOMPILING_EMULATOR (the Wine runner), which add_test applies to target commands.
function(zarni_add_gtest)
    cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE zarni_defaults GTest::gtest_main ${ARG_LIBRARIES})
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# zarni_add_native_match(TARGET <program>)
# <program> prints its results as text (exact hexadecimal doubles). The native build only builds
# it; the cross build also registers a test that runs it under the emulator and requires its output
# to equal, byte for byte, that of the same program in the native build at ZARNI_NATIVE_BUILD_DIR;
# without that tree the comparison is left out.
function(zarni_add_native_match)
    cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
    if(NOT CMAKE_CROSSCOMPILING)
        return()
    endif()
    if(NOT ZARNI_NATIVE_BUILD_DIR)
        get_property(told GLOBAL PROPERTY zarni_native_match_told)
        if(NOT told)
            message(STATUS "No native build tree (ZARNI_NATIVE_BUILD_DIR): the tests that "
                           "compare with the native build are left out")
            set_property(GLOBAL PROPERTY zarni_native_match_told TRUE)
        endif()
        return()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME ${ARG_TARGET}_matches_native
        COMMAND ${CMAKE_COMMAND}
            -DCROSS=$<TARGET_FILE:${ARG_TARGET}>
            -DNATIVE=${ZARNI_NATIVE_BUILD_DIR}/${rel}/${ARG_TARGET}
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CompareOutputs.cmake)
    set_tests_properties(${ARG_TARGET}_matches_native PROPERTIES TIMEOUT 900)
endfunction()
