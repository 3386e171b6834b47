# Drawing surface and window services for the response display.
if(ZARNI_PLATFORM_BACKEND STREQUAL "headless")
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
    pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

    # cairo into an ARGB image, fonts matched through fontconfig, windows kept in memory.
    add_library(zarni_platform_graphics STATIC
        ${CMAKE_CURRENT_LIST_DIR}/headless/child_window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/headless/graphics.cpp
        ${CMAKE_CURRENT_LIST_DIR}/headless/graphics_path.cpp
        ${CMAKE_CURRENT_LIST_DIR}/headless/graphics_session.cpp
        ${CMAKE_CURRENT_LIST_DIR}/headless/offscreen_image.cpp
    )
    target_include_directories(zarni_platform_graphics PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zarni_platform_graphics
        PUBLIC zarni_defaults
        PRIVATE PkgConfig::CAIRO PkgConfig::FONTCONFIG zarni_ui)
elseif(ZARNI_PLATFORM_BACKEND STREQUAL "win32")
    # GDI for the off-screen image and the copy to the window, GDI+ for the picture.
    add_library(zarni_platform_graphics STATIC
        ${CMAKE_CURRENT_LIST_DIR}/win32/child_window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/graphics.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/graphics_path.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/graphics_session.cpp
        ${CMAKE_CURRENT_LIST_DIR}/win32/offscreen_image.cpp
    )
    target_include_directories(zarni_platform_graphics PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zarni_platform_graphics
        PUBLIC zarni_defaults zarni_module_instance zarni_platform_handler_failures gdiplus gdi32
               user32)
endif()
