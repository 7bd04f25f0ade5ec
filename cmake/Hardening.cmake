# The hardening flags Debian builds its packages with, asked of dpkg-buildflags with every
# hardening feature on: the stack protector, checked C library calls (_FORTIFY_SOURCE), format
# checks, and a relocation table made read-only at start (relro, bindnow). Only the hardening
# flags are taken; the build type keeps its own optimisation and debug information. Off in the
# sanitizer build, which instruments the code itself.
option(TESSALY_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT TESSALY_HARDENING OR TESSALY_SANITIZE)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
    set(TESSALY_HARDENING_${kind} ${flags})
  endforeach()
else()
  # The same flags where dpkg-buildflags is not to be had.
  set(TESSALY_HARDENING_CPPFLAGS -D_FORTIFY_SOURCE=2)
  set(TESSALY_HARDENING_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(TESSALY_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()
# The checked library calls need an optimised build; a debug build would only warn.
set(fortify ${TESSALY_HARDENING_CPPFLAGS})
list(FILTER fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
list(FILTER TESSALY_HARDENING_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
add_compile_options(${TESSALY_HARDENING_CPPFLAGS} ${TESSALY_HARDENING_CXXFLAGS}
                    "$<$<NOT:$<CONFIG:Debug>>:${fortify}>")
add_link_options(${TESSALY_HARDENING_LDFLAGS})
message(STATUS "Hardening flags: ${TESSALY_HARDENING_CPPFLAGS};${TESSALY_HARDENING_CXXFLAGS};"
               "${fortify} (optimised builds);${TESSALY_HARDENING_LDFLAGS}")
