# SPDX-License-Identifier: MIT
# The distribution's hardening flags, as Debian builds its own packages with them: fortified
# C library calls, the strong stack protector, format checks, relro and bind-now (PIE is the
# compiler's default). Taken from dpkg-buildflags as the flags that hardening=+all adds to
# hardening=-all, so the optimisation and debugging flags stay the build type's own.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  return()
endif()

function(zentaris_hardening_flags kind out)
  foreach(mode +all -all)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${mode}
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags${mode} UNIX_COMMAND "${flags}")
  endforeach()
  list(REMOVE_ITEM flags+all ${flags-all})
  set(${out} ${flags+all} PARENT_SCOPE)
endfunction()

zentaris_hardening_flags(CPPFLAGS cpp_flags)
zentaris_hardening_flags(CXXFLAGS cxx_flags)
zentaris_hardening_flags(LDFLAGS ld_flags)
# _FORTIFY_SOURCE needs an optimised build; a Debug build without it would only warn.
foreach(flag ${cpp_flags})
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
endforeach()
add_compile_options(${cxx_flags})
add_link_options(${ld_flags})
string(JOIN " " summary ${cpp_flags} ${cxx_flags} ${ld_flags})
message(STATUS "Hardening: ${summary}")
