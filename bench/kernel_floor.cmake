# Benchmark: the dialog's error kernel against the division floor, plain timing.
add_executable(bench_kernel_floor ${CMAKE_CURRENT_LIST_DIR}/kernel_floor_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/divide_rate_avx2.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/divide_rate_avx2.cpp PROPERTIES
    COMPILE_OPTIONS -mavx2)
target_link_libraries(bench_kernel_floor PRIVATE zarni_defaults zarni_design)
