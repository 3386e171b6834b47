# cmake --install: the design library, its header and the CMake package that find_package(zarni)
# reads, giving the target zarni::design.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZARNI_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zarni)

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
