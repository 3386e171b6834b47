# Benchmark: exchange
add_executable(bench_exchange ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(bench_exchange PRIVATE zarni_defaults zarni_design benchmark::benchmark)
