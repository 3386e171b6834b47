# The cores a process may use, for the design engine's thread count. WebAssembly, built without
# threads, has a backend of its own for it alone.
if(EMSCRIPTEN)
    set(zarni_cores_backend wasm)
else()
    set(zarni_cores_backend ${ZARNI_PLATFORM_BACKEND})
endif()
add_library(zarni_platform_cores STATIC
    ${CMAKE_CURRENT_LIST_DIR}/${zarni_cores_backend}/usable_cores.cpp)
target_link_libraries(zarni_platform_cores PUBLIC zarni_defaults)
target_include_directories(zarni_platform_cores PUBLIC ${PROJECT_SOURCE_DIR}/src)
