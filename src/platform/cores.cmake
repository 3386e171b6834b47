# The cores a process may use, for the design engine's thread count.
add_library(zarni_platform_cores STATIC
    ${CMAKE_CURRENT_LIST_DIR}/${ZARNI_PLATFORM_BACKEND}/usable_cores.cpp)
target_link_libraries(zarni_platform_cores PUBLIC zarni_defaults)
target_include_directories(zarni_platform_cores PUBLIC ${PROJECT_SOURCE_DIR}/src)
