# Windows, dialogs and input for the module, and the driver a host works them with.
# zarni_platform_ui   the window framework the dialog code is written against
# zarni_ui_driver     how a host acts on a dialog through its window handle
# Both backends build the same files, each from its own folder.
add_library(zarni_platform_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edit_control.cpp
    ${zarni_backend_dir}/current_directory.cpp
    ${zarni_backend_dir}/dialog_backend.cpp
    ${zarni_backend_dir}/edit_control_backend.cpp
    ${zarni_backend_dir}/save_file_dialog.cpp
)
target_include_directories(zarni_platform_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zarni_platform_ui PUBLIC zarni_defaults zarni_dialog_template
                                               zarni_platform_handler_failures)

add_library(zarni_ui_driver STATIC ${zarni_backend_dir}/ui_driver.cpp)
target_include_directories(zarni_ui_driver PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zarni_ui_driver PUBLIC zarni_defaults)

if(ZARNI_PLATFORM_BACKEND STREQUAL "win32")
    # user32 dialogs and controls from the module's resources, comdlg32's save-file dialog.
    target_link_libraries(zarni_platform_ui PUBLIC zarni_module_instance user32 comdlg32)
    target_link_libraries(zarni_ui_driver PUBLIC user32 gdi32)
elseif(ZARNI_PLATFORM_BACKEND STREQUAL "headless")
    # The window system itself: one shared library, so that a host and its modules see the same
    # windows, as programs share the system's.
    add_library(zarni_ui SHARED ${zarni_backend_dir}/window_system.cpp)
    target_include_directories(zarni_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zarni_ui PRIVATE zarni_defaults)
    set_target_properties(zarni_ui PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_link_libraries(zarni_platform_ui PUBLIC zarni_ui)
    target_link_libraries(zarni_ui_driver PUBLIC zarni_ui)
endif()
