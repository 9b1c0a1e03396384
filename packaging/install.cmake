# The install tree (GNUInstallDirs) and the Debian package CPack builds from it: the programs,
# the desktop entry, the icons drawn at every size, the metainfo and the man pages.
include(GNUInstallDirs)

# The desktop id: reverse DNS of the maker, then the program.
set(LK_APP_ID com.larkstead.LotteryAnalyzer)
set(LK_RELEASE_DATE 2026-12-22)
set(LK_PACKAGE_MAINTAINER "Larkstead <packages@larkstead.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The window system matches the running program to its desktop entry by this id.
target_compile_definitions(lottery-analyzer PRIVATE LK_DESKTOP_ID="${LK_APP_ID}")

install(TARGETS lottery-analyzer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(LK_MAN_PAGES lottery-analyzer)
set(LK_METAINFO_MORE_BINARIES "")
set(LK_METAINFO_IMPORT "")
if(TARGET lottery-history)
  install(TARGETS lottery-history RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND LK_MAN_PAGES lottery-history)
  set(LK_METAINFO_MORE_BINARIES "\n    <binary>lottery-history</binary>")
  set(LK_METAINFO_IMPORT ", or import them from a CSV file with lottery-history")
endif()

set(LK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(LK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(FILES ${LK_PACKAGING_DIR}/${LK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${LK_PACKAGING_DIR}/${LK_APP_ID}.metainfo.xml.in
               ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LK_PACKAGING_OUT}/${LK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# lottery-history's page takes its SYNOPSIS and OPTIONS from the program's own table of options.
set(LK_MAN_FILES "")
foreach(page ${LK_MAN_PAGES})
  if(page STREQUAL lottery-history)
    configure_file(${LK_PACKAGING_DIR}/${page}.1.in ${LK_PACKAGING_OUT}/${page}.1.prose @ONLY)
    add_custom_command(
      OUTPUT ${LK_PACKAGING_OUT}/${page}.1
      COMMAND man_page_generator ${LK_PACKAGING_OUT}/${page}.1.prose ${LK_PACKAGING_OUT}/${page}.1
      DEPENDS man_page_generator ${LK_PACKAGING_OUT}/${page}.1.prose
      COMMENT "Writing the ${page} manual page from its table of options")
  else()
    configure_file(${LK_PACKAGING_DIR}/${page}.1.in ${LK_PACKAGING_OUT}/${page}.1 @ONLY)
  endif()
  list(APPEND LK_MAN_FILES ${LK_PACKAGING_OUT}/${page}.1)
  install(FILES ${LK_PACKAGING_OUT}/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(lk_man_pages ALL DEPENDS ${LK_MAN_FILES})
# The test that holds the page to the helps reads the page as it is installed.
if(TARGET option_texts_test)
  add_dependencies(option_texts_test lk_man_pages)
  target_compile_definitions(option_texts_test PRIVATE
                             LK_MANUAL_PAGE="${LK_PACKAGING_OUT}/lottery-history.1")
endif()

# Each icon size is drawn by the generator on its own grid: no scaled, blurred copies.
set(LK_ICON_FILES "")
foreach(size 16 32 48 64 128 256)
  set(icon ${LK_PACKAGING_OUT}/icons/${size}x${size}/${LK_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LK_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND logo_generator --icon ${size} ${icon}
    DEPENDS logo_generator
    COMMENT "Drawing the ${size} x ${size} icon")
  list(APPEND LK_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(lk_icons ALL DEPENDS ${LK_ICON_FILES})

# --- the Debian package: cpack -G DEB in the build folder ---------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lottery-analyzer)
set(CPACK_PACKAGE_VENDOR Larkstead)
set(CPACK_PACKAGE_CONTACT "${LK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analyser of the 'Vorrel 5' lottery's draw history")
# Lines of at most 80 columns, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Larkstead 'Vorrel 5' Lottery Analyzer shows statistical views of the draws of\n"
  "a game in which five distinct numbers of 1 to 39 are drawn every Tuesday and\n"
  "Friday: frequencies over the recent draws, regressions, numbers drawn\n"
  "together, an 'OVERDUE' rating, patterns, skip runs, a trend graph and a random\n"
  "ticket.\n"
  "\n"
  "The draw history built into the program is synthetic, not the record of any\n"
  "real game; a player enters or imports the real draws.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# --- checks of the installed tree and of the package, run by ctest ----------------------------
foreach(check installed_tree debian_package)
  add_test(NAME package_${check}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/${check}_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR})
endforeach()
# The package check starts its own X server, as the end-to-end tests do.
set_tests_properties(package_debian_package PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
