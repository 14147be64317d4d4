# Writes the build's name into a header, as a script run at every build:
# `git describe` of the sources (a commit hash, after the last tag when there
# is one, "-dirty" with changes not committed), or "unknown" outside a git
# repository. The header is rewritten only when the name changed, so an
# unchanged build compiles nothing again.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT=.../owlet_build_name.h -P BuildName.cmake

set(name unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --tags --always --dirty
    OUTPUT_VARIABLE described
    RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(NOT failed AND described MATCHES "^[0-9A-Za-z._+-]+$")
    set(name ${described})
  endif()
endif()

set(content "#pragma once\n#define OWLET_BUILD_NAME \"${name}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
