# Installing the game as a desktop game: `cmake --install` (the program, its data, the menu entry,
# the icons, the AppStream entry and the manual page), the Debian package (CPack), the web site's
# tarball, and the tests of the installed game. See docs/desktop.md.
#
# The version is project(VERSION) alone: --version, the AppStream release, the manual page, the
# package and the tarball all take it from there. TESSALY_RELEASE_DATE is that release's day.
include(GNUInstallDirs)

set(TESSALY_APP_ID com.velmora.tessaly)
set(TESSALY_RELEASE_DATE 2026-12-24)
set(TESSALY_VENDOR "Velmora Games")
set(TESSALY_LICENSE LicenseRef-proprietary)
set(TESSALY_HOMEPAGE "https://www.velmora.games/" CACHE STRING "The game's web page")
set(TESSALY_SCREENSHOT_URL "https://www.velmora.games/tessaly/screenshot.png" CACHE STRING
    "Where docs/screenshot.png is published, for the AppStream entry")
set(TESSALY_MAINTAINER "Velmora Games <support@velmora.games>" CACHE STRING
    "The package's maintainer: name <address>")

# The browser build: the site as a tarball of static files (tessaly-web-<version>.tar.gz).
if(EMSCRIPTEN)
  set(web_name tessaly-web-${PROJECT_VERSION})
  add_custom_target(tessaly_web_tarball
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/tarball
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/site
            ${CMAKE_BINARY_DIR}/tarball/${web_name}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/tarball
            ${CMAKE_COMMAND} -E tar cfz ${CMAKE_BINARY_DIR}/${web_name}.tar.gz --format=gnutar
            --mtime=${TESSALY_RELEASE_DATE} ${web_name}
    COMMENT "Packing the web site into ${CMAKE_BINARY_DIR}/${web_name}.tar.gz"
    VERBATIM)
  add_dependencies(tessaly_web_tarball tessaly_web_site)
  return()
endif()
if(NOT TARGET tessaly)
  return()
endif()

# The installed program finds its data from its own folder: the path from bin/ to the data.
file(RELATIVE_PATH TESSALY_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tessaly)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/asset_dir.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TESSALY_INSTALLED_DATA="${TESSALY_INSTALLED_DATA}")

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(TESSALY_FULL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tessaly)
execute_process(COMMAND date -u -R -d "${TESSALY_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE TESSALY_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/desktop/${TESSALY_APP_ID}.metainfo.xml.in
               ${desktop_out}/${TESSALY_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/tessaly.6.in ${desktop_out}/tessaly.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/copyright.in ${desktop_out}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/desktop/changelog.in ${desktop_out}/changelog @ONLY)

# The menu entry speaks every language of data/i18n; the manual page and the changelog are
# compressed as Debian keeps them (gzip -n: no time stamp, so builds are reproducible).
file(GLOB i18n_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/i18n/*.txt)
add_custom_command(
  OUTPUT ${desktop_out}/${TESSALY_APP_ID}.desktop
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make-desktop-entry
          --i18n ${PROJECT_SOURCE_DIR}/data/i18n --out ${desktop_out}/${TESSALY_APP_ID}.desktop
          --icon ${TESSALY_APP_ID} --exec tessaly
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-desktop-entry ${i18n_files}
  COMMENT "Writing the menu entry ${TESSALY_APP_ID}.desktop"
  VERBATIM)
add_custom_command(
  OUTPUT ${desktop_out}/tessaly.6.gz ${desktop_out}/changelog.gz
  COMMAND gzip -9 -n -k -f ${desktop_out}/tessaly.6 ${desktop_out}/changelog
  DEPENDS ${desktop_out}/tessaly.6 ${desktop_out}/changelog
  VERBATIM)
add_custom_target(tessaly_desktop_files ALL
  DEPENDS ${desktop_out}/${TESSALY_APP_ID}.desktop ${desktop_out}/tessaly.6.gz
          ${desktop_out}/changelog.gz)

install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folder as a whole, whatever files it holds.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly)
install(FILES ${desktop_out}/${TESSALY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${TESSALY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/desktop/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${desktop_out}/tessaly.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop_out}/copyright ${desktop_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cmake --build build --target uninstall` removes what `cmake --install build` installed.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what was installed from ${CMAKE_BINARY_DIR}"
  VERBATIM)

# The Debian package: `make package` (build-package/tessaly_<version>_<arch>.deb).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${TESSALY_VENDOR})
set(CPACK_PACKAGE_CONTACT ${TESSALY_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge puzzle on a five by five board")
# One string (lines of at most 80 characters), not a list, or CPack joins the lines with ';'.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Beside the board lies the piece on offer: drag it onto empty tiles. When\n"
       "three or more touching pieces share a level they merge into one piece a\n"
       "level higher, and merges chain. The top level clears the block around it\n"
       "and earns a bomb; the trash throws away a piece you do not want. Music and\n"
       "sounds, fourteen interface languages, and a headless simulator with bots\n"
       "(tessaly sim).")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSALY_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links, found by dpkg-shlibdeps, and the font of most languages. The
# large CJK font only draws Chinese, Japanese and Korean: recommended, so that apt brings it by
# default and a player who leaves it out still plays (the language panel names the package).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)

if(TESSALY_TESTS)
  set(installed_game ${PROJECT_SOURCE_DIR}/tests/install/installed_game.py)
  add_test(NAME install.run
           COMMAND ${Python3_EXECUTABLE} ${installed_game} run ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  add_test(NAME install.desktop_files
           COMMAND ${Python3_EXECUTABLE} ${installed_game} files ${CMAKE_BINARY_DIR})
  # The package of `make package`, once it is built: its contents, dependencies and lintian.
  add_test(NAME install.package
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package ${PROJECT_SOURCE_DIR}/build-package
                   ${PROJECT_VERSION} --skip-missing)
  set_tests_properties(install.package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  # Both write the build's install_manifest.txt, which the uninstall target reads.
  set_tests_properties(install.run install.desktop_files PROPERTIES TIMEOUT 100
                       RESOURCE_LOCK install_manifest)
endif()
