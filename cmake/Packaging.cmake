# Where `cmake --install` puts Tessaly (freedesktop layout) and how CPack makes the Debian
# package of it.
include(GNUInstallDirs)
# Installing takes what was built; it does not build the tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TESSALY_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tessaly)

install(TARGETS tessaly-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TESSALY_BUILD_GUI)
  install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/tessaly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/tessaly.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# The user guide with its pictures, and the example data sets the guide walks through.
install(FILES MainFrame.htm DESTINATION ${TESSALY_DATA_DIR})
install(DIRECTORY guide-images DESTINATION ${TESSALY_DATA_DIR})
# The guide's pictures also beside the built program, where Help finds the guide.
file(GLOB TESSALY_GUIDE_IMAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/guide-images/*.png)
foreach(image ${TESSALY_GUIDE_IMAGES})
  get_filename_component(name ${image} NAME)
  configure_file(${image} ${PROJECT_BINARY_DIR}/src/app/guide-images/${name} COPYONLY)
endforeach()
install(DIRECTORY examples/ DESTINATION ${TESSALY_DATA_DIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tessaly developers <tessaly@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ecological null-model analysis (randomization tests)")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaly computes a statistic on observed field data and on many data sets simulated\n"
    "under a null model, and reports where the observed value falls. It grows random\n"
    "species ranges on gridded area maps, tests spatial patterns and regressions, and\n"
    "runs every analysis from the desktop or headless with tessaly-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (Qt, libjpeg, the C++ runtime) become the
# package's dependencies through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
