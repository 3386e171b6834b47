# No drawing library: --response says the image is not available in this build.
add_library(zarni_response_output STATIC ${CMAKE_CURRENT_LIST_DIR}/response_output.cpp)
target_include_directories(zarni_response_output PUBLIC ${PROJECT_SOURCE_DIR}/host)
target_link_libraries(zarni_response_output PUBLIC zarni_defaults zarni_analysis)
