# The readable response image drawn with cairo, as PNG or SVG.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO_TOOLS REQUIRED IMPORTED_TARGET cairo cairo-png cairo-svg)
add_library(zarni_host_tools STATIC ${CMAKE_CURRENT_LIST_DIR}/response_image.cpp)
target_include_directories(zarni_host_tools PUBLIC ${PROJECT_SOURCE_DIR}/host)
target_link_libraries(zarni_host_tools
    PUBLIC zarni_defaults zarni_analysis
    PRIVATE PkgConfig::CAIRO_TOOLS zarni_platform_files)

add_library(zarni_response_output STATIC ${CMAKE_CURRENT_LIST_DIR}/response_output.cpp)
target_link_libraries(zarni_response_output PUBLIC zarni_host_tools)
