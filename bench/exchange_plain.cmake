# Benchmark: exchange, plain timing, also built for Windows to run under Wine.
add_executable(bench_exchange_plain ${CMAKE_CURRENT_LIST_DIR}/exchange_plain.cpp)
target_link_libraries(bench_exchange_plain PRIVATE zarni_defaults zarni_design)
