# Drawing surface and window services for the response display: on headless cairo into an ARGB
# image, fonts matched through fontconfig, windows kept in memory; on win32 GDI for the off-screen
# image and the copy to the window, GDI+ for the picture. Both backends build the same files.
# PNG files from ARGB pixels with the standard library alone: the plot's image, a host's captures.
add_library(zarni_platform_png STATIC ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp)
target_include_directories(zarni_platform_png PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zarni_platform_png PUBLIC zarni_defaults PRIVATE zarni_platform_files)

add_library(zarni_platform_graphics STATIC
    ${CMAKE_CURRENT_LIST_DIR}/offscreen_image_png.cpp
    ${zarni_backend_dir}/child_window.cpp
    ${zarni_backend_dir}/graphics.cpp
    ${zarni_backend_dir}/graphics_path.cpp
    ${zarni_backend_dir}/graphics_session.cpp
    ${zarni_backend_dir}/offscreen_image.cpp
)
target_include_directories(zarni_platform_graphics PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zarni_platform_graphics PUBLIC zarni_defaults PRIVATE zarni_platform_png)
if(ZARNI_PLATFORM_BACKEND STREQUAL "headless")
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
    pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
    target_link_libraries(zarni_platform_graphics
        PRIVATE PkgConfig::CAIRO PkgConfig::FONTCONFIG zarni_ui)
elseif(ZARNI_PLATFORM_BACKEND STREQUAL "win32")
    target_link_libraries(zarni_platform_graphics
        PUBLIC zarni_module_instance zarni_platform_handler_failures gdiplus gdi32 user32)
endif()
