# Writing a file whole: the old one is replaced only by a complete new one. Also part of the
# page's engine, which has no other platform service.
set(zarni_files_backend_dir ${CMAKE_CURRENT_LIST_DIR}/${ZARNI_PLATFORM_BACKEND})
add_library(zarni_platform_files STATIC
    ${zarni_files_backend_dir}/whole_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/write_fault_text.cpp)
target_link_libraries(zarni_platform_files PUBLIC zarni_defaults)
target_include_directories(zarni_platform_files PUBLIC ${PROJECT_SOURCE_DIR}/src)
