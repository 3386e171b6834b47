# Compile settings every Zarni target shares. Coefficients must come out bit for bit the same in
# every build, so the floating-point contract is fixed here and nowhere else.
add_library(zarni_defaults INTERFACE)
target_compile_options(zarni_defaults INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow
    -ffp-contract=off -fno-fast-math)

# WebAssembly: the SSE2 kernels on its 128-bit vectors, the library's refusals thrown and caught
# as in every other build, and what its C++ library lacks: std::bit_cast and the floating-point
# std::to_chars.
if(EMSCRIPTEN)
    target_compile_options(zarni_defaults INTERFACE -msimd128 -msse2 -fexceptions)
    target_link_options(zarni_defaults INTERFACE -fexceptions)
    target_include_directories(zarni_defaults BEFORE INTERFACE ${PROJECT_SOURCE_DIR}/web/compat)
    add_library(zarni_web_charconv STATIC ${PROJECT_SOURCE_DIR}/web/compat/charconv_double.cpp)
    target_compile_options(zarni_web_charconv PRIVATE -ffp-contract=off -fexceptions)
    target_include_directories(zarni_web_charconv BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/web/compat)
    target_link_libraries(zarni_defaults INTERFACE zarni_web_charconv)
endif()

if(ZARNI_SANITIZE)
    target_compile_options(zarni_defaults INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(zarni_defaults INTERFACE -fsanitize=address,undefined)
endif()

# The instances, the design threads and Process on the host's thread, watched for data races.
if(ZARNI_TSAN)
    if(ZARNI_SANITIZE)
        message(FATAL_ERROR "ZARNI_TSAN and ZARNI_SANITIZE cannot be combined")
    endif()
    target_compile_options(zarni_defaults INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zarni_defaults INTERFACE -fsanitize=thread)
endif()

# Every object carries the fuzzer's coverage counters; only the fuzz targets link its driver. The
# error kernels go without: a hook on each of their comparisons would cost most of a run.
if(ZARNI_FUZZ)
    if(NOT ZARNI_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZARNI_FUZZ needs ZARNI_SANITIZE=ON and clang")
    endif()
    target_compile_options(zarni_defaults INTERFACE -fsanitize=fuzzer-no-link
        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage_ignore.txt)
endif()

# GoogleTest from Debian's source package, so the native and the cross build use the same one.
set(ZARNI_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
