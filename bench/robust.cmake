# Benchmark: the robust exchange, plain timing, also built for Windows to run under Wine.
add_executable(bench_robust ${CMAKE_CURRENT_LIST_DIR}/robust_bench.cpp)
target_link_libraries(bench_robust PRIVATE zarni_defaults zarni_design)
