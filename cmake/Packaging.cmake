# The Debian package of the program (`cpack -G DEB` in a build folder): vok-sim, its media
# module, the window with its menu entry and icon, the manual pages and the bash completion.
# The Python module is not in it (it goes into a virtual environment as a wheel). Its
# dependencies are read from the binaries by dpkg-shlibdeps.
set(VOK_MAINTAINER "VOK_SIM_2001 maintainers <maintainers@users.noreply.c-seed-12fb1208.example>")

# What Debian asks of every package besides its files: a changelog and a copyright file.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9n --force --keep ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(vok_sim_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION share/doc/vok-sim COMPONENT manual)

set(CPACK_PACKAGE_NAME vok-sim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of a grade-separated crossing of guideways")
# The extended description only: cpack puts the summary above it as the synopsis, and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VOK_SIM_2001 simulates a grade-separated crossing of two double guideways, fed
by four approaches whose vehicles go straight on, turn right and merge, or
leave before the crossing.

This package holds the window (vok-sim-window, in the desktop's menu) and
vok-sim, its command-line companion, which plays runs without a window and
studies many of them: batches, sweeps, paired comparisons and replication
plans, with pictures, plots and videos.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vok-sim_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)  # which loads the completion the package installs
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs manual)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# cpack gives a package with a shared object under /usr/lib maintainer scripts that run ldconfig;
# the media module is loaded by its path, never through ld.so's cache, so they go.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/without-ldconfig.cmake)
include(CPack)
