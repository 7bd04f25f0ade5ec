# What the package documents besides the guide: the manual pages of both programs, made at
# build time from their own --help and --version by help2man (packaging/make-manual-page),
# and the changelog; both gzip-compressed, as Debian installs them.
set(TESSALY_MANUAL_PAGES)
# The package's maintainer, named by the changelog and the package's control file.
set(TESSALY_PACKAGE_CONTACT "The Tessaly developers <tessaly-developers@example.org>"
    CACHE STRING "The package's maintainer (name and mail address)")
set(TESSALY_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

# The changelog's latest entry names the version the build gives every program.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^tessaly \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in starts with \"${latest}\": give version "
                      "${PROJECT_VERSION} an entry of its own at the top")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${TESSALY_CHANGELOG_GZ}
  COMMAND ${GZIP_PROGRAM} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")

# The sanitizer build installs nothing; running its programs at build time would only report
# the libraries' leaks.
find_program(HELP2MAN_PROGRAM help2man)
if(TESSALY_SANITIZE)
  set(programs)
elseif(NOT HELP2MAN_PROGRAM)
  message(WARNING "help2man not found: no manual pages are made (scripts/install-deps installs it)")
  set(programs)
elseif(TESSALY_BUILD_GUI)
  set(programs tessaly tessaly-cli)
else()
  set(programs tessaly-cli)
endif()
foreach(program ${programs})
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/make-manual-page $<TARGET_FILE:${program}> ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/packaging/make-manual-page
            ${PROJECT_SOURCE_DIR}/packaging/${program}.h2m
    COMMENT "Making the manual page of ${program}")
  list(APPEND TESSALY_MANUAL_PAGES ${page})
endforeach()
add_custom_target(package-documents ALL DEPENDS ${TESSALY_MANUAL_PAGES} ${TESSALY_CHANGELOG_GZ})
