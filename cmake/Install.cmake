# Every file Tessaly installs, declared once: `cmake --install` and the Debian package
# (cmake/Packaging.cmake) both take these rules. The layout is cmake/InstallLayout.cmake's.
#
# Installing takes what was built; it does not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS tessaly-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TESSALY_BUILD_GUI)
  install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS tessaly-pictures LIBRARY DESTINATION ${TESSALY_PICTURE_LAYER_DIR})
  install(FILES packaging/tessaly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/tessaly.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The user guide with its pictures, and the example data sets the guide walks through. The
# cluster recipes that are run (those with a #! line) stay programs; batch-tasks.sh is only
# sourced.
set(program_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
install(FILES MainFrame.htm DESTINATION ${TESSALY_DATA_DIR})
install(DIRECTORY guide-images DESTINATION ${TESSALY_DATA_DIR})
install(DIRECTORY examples/ DESTINATION ${TESSALY_DATA_DIR}/examples
        PATTERN "*-batch.sh" PERMISSIONS ${program_permissions}
        PATTERN "*.sbatch" PERMISSIONS ${program_permissions})

# The manual pages (made from the programs' --help by cmake/PackageDocuments.cmake), and the
# copyright with the licence and the changelog where Debian keeps a package's.
install(FILES ${TESSALY_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${TESSALY_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaly)
