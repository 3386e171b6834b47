# Benchmark: the certificate of finished taps, plain timing.
add_executable(bench_certificate ${CMAKE_CURRENT_LIST_DIR}/certificate_bench.cpp)
target_link_libraries(bench_certificate PRIVATE zarni_defaults zarni_design)
