# What `cmake --install` puts under CMAKE_INSTALL_PREFIX: the three programs, their manual
# pages, the desktop entry with its icon, the demo data set the build wrote, and the README
# with its pictures.
include(GNUInstallDirs)

install(TARGETS velmorance velmorance-replay velmorance-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pages hold the project's version themselves, so that `man -l docs/man/velmorance.1`
# shows it in the source tree too (a test keeps it the project's).
foreach(page velmorance velmorance-replay velmorance-data)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/velmorance.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/velmorance.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Only the data set: screenshots taken while running in build/demo stay behind.
install(DIRECTORY ${DEMO_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmorance/demo
  FILES_MATCHING PATTERN "*.DJA" PATTERN "AVG10.DAT")
# The README with its pictures where its links look for them (docs/ beside it).
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB README_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${README_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME demo-data.md)

# The programs find the demo data at ../share/velmorance/demo from their own directory.
file(RELATIVE_PATH VELMORANCE_DEMO_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/velmorance/demo)
if(NOT VELMORANCE_DEMO_FROM_BIN STREQUAL "../share/velmorance/demo")
  message(WARNING "With these install directories the demo data lies at ${VELMORANCE_DEMO_FROM_BIN} "
                  "from the programs, where --demo does not look (it looks at ../share/velmorance/demo)")
endif()
