# Every file Tessaly installs, declared once: `cmake --install` and the Debian package
# (cmake/Packaging.cmake) both take these rules. The layout is cmake/InstallLayout.cmake's.
#
# Installing takes what was built; it does not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS tessaly-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules loaded when needed, where the programs find them (TESSALY_MODULE_DIR): the GDAL
# layer, and with the desktop program the command line's picture layer.
set(modules tessaly_gdal)
if(TESSALY_BUILD_GUI)
  list(APPEND modules tessaly-pictures)
endif()
install(TARGETS ${modules} LIBRARY DESTINATION ${TESSALY_MODULE_DIR})
if(TESSALY_BUILD_GUI)
  install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/tessaly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/tessaly.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The user guide with its pictures, and the example data sets the guide walks through. An
# example file that starts with a #! line is a program (the cluster recipes, the GIS example's
# maker) and is installed executable; every other file, batch-tasks.sh too (it is only
# sourced), as data.
set(program_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
install(FILES MainFrame.htm DESTINATION ${TESSALY_DATA_DIR})
install(DIRECTORY guide-images DESTINATION ${TESSALY_DATA_DIR})
file(GLOB_RECURSE example_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)
set(example_programs)
foreach(file ${example_files})
  file(READ ${file} start LIMIT 2 HEX)
  if(start STREQUAL "2321") # "#!"
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern ${file})
    list(APPEND example_programs REGEX "^${pattern}$" PERMISSIONS ${program_permissions})
  endif()
endforeach()
install(DIRECTORY examples/ DESTINATION ${TESSALY_DATA_DIR}/examples ${example_programs})

# The manual pages (made from the programs' --help by cmake/PackageDocuments.cmake), and the
# copyright with the licence and the changelog where Debian keeps a package's.
install(FILES ${TESSALY_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${TESSALY_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaly)
