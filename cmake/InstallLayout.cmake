# Where each installed part of Tessaly lies, relative to the installation prefix. The
# programs find the parts they need from their own folder by these relative paths, the same
# in the build tree as installed, so the package works under any prefix (/usr, /usr/local, a
# scratch root).
include(GNUInstallDirs)

# The guide, its pictures and the examples.
set(TESSALY_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tessaly)
# The command line's picture layer, a plugin of the program's own. On a multiarch system it
# lies in the architecture's library folder, as Debian keeps a program's private plugins.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(TESSALY_PICTURE_LAYER_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tessaly)
else()
  set(TESSALY_PICTURE_LAYER_DIR ${CMAKE_INSTALL_LIBDIR}/tessaly)
endif()

file(RELATIVE_PATH TESSALY_PICTURE_LAYER_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSALY_PICTURE_LAYER_DIR}/tessaly-pictures.so)
file(RELATIVE_PATH TESSALY_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSALY_DATA_DIR})
