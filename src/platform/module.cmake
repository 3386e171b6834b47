# Module-side platform services: the calling convention of the binary interface, the export
# table, and for hosts the module loader and the raw slot call.
set(zarni_backend_dir ${CMAKE_CURRENT_LIST_DIR}/${ZARNI_PLATFORM_BACKEND})

# The convention macros, chosen by include path.
add_library(zarni_abi INTERFACE)
target_include_directories(zarni_abi INTERFACE ${PROJECT_SOURCE_DIR}/src ${zarni_backend_dir})

# What the module's link needs on this platform.
add_library(zarni_module_platform INTERFACE)
if(ZARNI_PLATFORM_BACKEND STREQUAL "win32")
    # The export table, the load routine that keeps the instance handle, the dialog resource.
    target_sources(zarni_module_platform INTERFACE
        ${zarni_backend_dir}/module_exports.def
        ${zarni_backend_dir}/module_main.cpp)
    target_link_libraries(zarni_module_platform INTERFACE zarni_dialog_resource zarni_module_instance)
else()
    # The static libraries linked into the module keep their symbols to themselves.
    target_link_options(zarni_module_platform INTERFACE -Wl,--exclude-libs,ALL)
endif()

# Loading a module and calling its slots, for hosts.
add_library(zarni_host_platform STATIC
    ${zarni_backend_dir}/abi_slot_call.cpp
    ${zarni_backend_dir}/environment.cpp
    ${zarni_backend_dir}/loader.cpp
    ${zarni_backend_dir}/terminal.cpp
)
target_link_libraries(zarni_host_platform PUBLIC zarni_abi zarni_defaults ${CMAKE_DL_LIBS})

# The module's instance handle, which window classes and resources are found through.
if(ZARNI_PLATFORM_BACKEND STREQUAL "win32")
    add_library(zarni_module_instance STATIC ${zarni_backend_dir}/module_instance.cpp)
    target_include_directories(zarni_module_instance PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zarni_module_instance PUBLIC zarni_defaults)
endif()

# Making the module's framework state current around window entry points.
add_library(zarni_platform_module_state STATIC ${zarni_backend_dir}/module_state.cpp)
target_link_libraries(zarni_platform_module_state PUBLIC zarni_defaults)
target_include_directories(zarni_platform_module_state PUBLIC ${PROJECT_SOURCE_DIR}/src)

# The count of window handlers that failed, shared by the window framework and the drawing layer.
add_library(zarni_platform_handler_failures STATIC ${CMAKE_CURRENT_LIST_DIR}/handler_failures.cpp)
target_link_libraries(zarni_platform_handler_failures PUBLIC zarni_defaults)
target_include_directories(zarni_platform_handler_failures PUBLIC ${PROJECT_SOURCE_DIR}/src)
