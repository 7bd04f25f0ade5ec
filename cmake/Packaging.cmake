# How CPack makes the Debian package: from the install rules of cmake/Install.cmake, laid out
# under /usr. The version is the project's, which both programs print with --version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The maintainer, as the changelog names it (cmake/PackageDocuments.cmake).
set(CPACK_PACKAGE_CONTACT "${TESSALY_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ecological null-model analysis (randomization tests)")
# One string: the lines of a list would be joined with semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tessaly computes a statistic on observed field data and on many data sets\n"
       "simulated under a null model, and reports where the observed value falls.\n"
       "It grows random species ranges on gridded area maps, tests spatial patterns,\n"
       "regressions and population time series, and runs every analysis from the\n"
       "desktop or headless with tessaly-cli, also as a batch on a cluster.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (Qt, libjpeg, the C++ runtime) become the
# package's dependencies through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
