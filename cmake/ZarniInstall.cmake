# cmake --install: the design library, its header and the CMake package that find_package(zarni)
# reads, giving the target zarni::design; zarni-host with the module it loads. The targets are
# those of "cmake --build build --target zarni-host zarni_library".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZARNI_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zarni)
# The module and the window system it shares with its host are no libraries to link with: they
# go into a folder of their own under the library folder, where the installed zarni-host finds
# them. Windows keeps the module beside the program.
if(ZARNI_PLATFORM_BACKEND STREQUAL "headless")
    set(ZARNI_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/zarni)
else()
    set(ZARNI_MODULE_DIR ${CMAKE_INSTALL_BINDIR})
endif()
file(RELATIVE_PATH ZARNI_MODULE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_PREFIX}/${ZARNI_MODULE_DIR})

install(TARGETS zarni_library EXPORT zarniTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zarni/zarni.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zarni)
install(EXPORT zarniTargets NAMESPACE zarni:: DESTINATION ${ZARNI_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zarniConfig.cmake.in
    ${PROJECT_BINARY_DIR}/zarniConfig.cmake
    INSTALL_DESTINATION ${ZARNI_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zarniConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zarniConfig.cmake ${PROJECT_BINARY_DIR}/zarniConfigVersion.cmake
    DESTINATION ${ZARNI_PACKAGE_DIR})

install(TARGETS zarni
    LIBRARY DESTINATION ${ZARNI_MODULE_DIR}
    RUNTIME DESTINATION ${ZARNI_MODULE_DIR})
if(TARGET zarni_ui)
    install(TARGETS zarni_ui LIBRARY DESTINATION ${ZARNI_MODULE_DIR})
    set_target_properties(zarni PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
