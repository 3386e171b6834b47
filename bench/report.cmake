# Benchmark: the ripple report of each exchange benchmark design beside the design itself
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp)
target_link_libraries(bench_report PRIVATE zarni_defaults zarni_design zarni_analysis
    benchmark::benchmark)
