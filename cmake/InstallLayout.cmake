# Where each installed part of Tessaly lies, relative to the installation prefix. The
# programs find the parts they need from their own folder by these relative paths, the same
# in the build tree as installed, so the package works under any prefix (/usr, /usr/local, a
# scratch root).
include(GNUInstallDirs)

# The guide, its pictures and the examples.
set(TESSALY_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tessaly)
# The modules the programs load only when needed (the command line's picture layer, the GDAL
# layer), private to the programs. On a multiarch system they lie in the architecture's
# library folder, as Debian keeps a program's private plugins, outside the loader's search
# path, so the package needs no ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(TESSALY_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tessaly)
else()
  set(TESSALY_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/tessaly)
endif()

# The modules are found from the running program's own folder by the one relative path
# TESSALY_MODULE_DIR_FROM_PROGRAM (core/toolkit/ProgramModules.h), and the guide by
# TESSALY_DATA_FROM_PROGRAM (../share/tessaly), so an installation works under any prefix.
file(RELATIVE_PATH TESSALY_MODULE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSALY_MODULE_DIR})
file(RELATIVE_PATH TESSALY_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TESSALY_DATA_DIR})
# Every program, module, test and fuzz target knows the modules' folder the same way
# (kProgramModuleFolder); only the modules' file names are given where they are loaded.
add_compile_definitions(TESSALY_MODULE_DIR_FROM_PROGRAM="${TESSALY_MODULE_DIR_FROM_PROGRAM}")

# The build tree mirrors the modules' place: the programs lie one folder below src/ (src/cli,
# src/app) and the modules at that path from there (TESSALY_MODULE_BUILD_DIR); the tests, fuzz
# targets and benchmarks lie one folder below the build folder, where a link to the same folder
# stands at that path.
cmake_path(ABSOLUTE_PATH TESSALY_MODULE_DIR_FROM_PROGRAM BASE_DIRECTORY ${PROJECT_BINARY_DIR}/src/cli
           NORMALIZE OUTPUT_VARIABLE TESSALY_MODULE_BUILD_DIR)
cmake_path(ABSOLUTE_PATH TESSALY_MODULE_DIR_FROM_PROGRAM BASE_DIRECTORY ${PROJECT_BINARY_DIR}/tests
           NORMALIZE OUTPUT_VARIABLE tessaly_module_mirror)
if(NOT tessaly_module_mirror STREQUAL TESSALY_MODULE_BUILD_DIR)
  file(MAKE_DIRECTORY ${TESSALY_MODULE_BUILD_DIR})
  get_filename_component(mirror_parent ${tessaly_module_mirror} DIRECTORY)
  file(MAKE_DIRECTORY ${mirror_parent})
  if(NOT EXISTS ${tessaly_module_mirror})
    file(RELATIVE_PATH link_target ${mirror_parent} ${TESSALY_MODULE_BUILD_DIR})
    file(CREATE_LINK ${link_target} ${tessaly_module_mirror} SYMBOLIC)
  endif()
endif()
