# What `cmake --install` puts under CMAKE_INSTALL_PREFIX: the three programs, their manual
# pages, the desktop entry with its icon, and the demo data set the build wrote.
include(GNUInstallDirs)

install(TARGETS velmorance velmorance-replay velmorance-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pages carry the project's version.
foreach(page velmorance velmorance-replay velmorance-data)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/velmorance.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/velmorance.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Only the data set: screenshots taken while running in build/demo stay behind.
install(DIRECTORY ${DEMO_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmorance/demo
  FILES_MATCHING PATTERN "*.DJA" PATTERN "AVG10.DAT")
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME demo-data.md)

# The programs find the demo data at ../share/velmorance/demo from their own directory.
file(RELATIVE_PATH VELMORANCE_DEMO_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/velmorance/demo)
if(NOT VELMORANCE_DEMO_FROM_BIN STREQUAL "../share/velmorance/demo")
  message(WARNING "With these install directories the demo data lies at ${VELMORANCE_DEMO_FROM_BIN} "
                  "from the programs, where --demo does not look (it looks at ../share/velmorance/demo)")
endif()
