# Compiles a one-line source that includes HEADER with the include roots of a
# library (INCLUDES, separated by "|") and checks that it builds exactly when
# EXPECT is "builds". The source is named after the case (NAME): two cases of
# the same header run side by side, and one must not compile the other's file
# while it is being written.
string(REPLACE "|" ";" roots "${INCLUDES}")
set(flags)
foreach(root IN LISTS roots)
  list(APPEND flags "-I${root}")
endforeach()
set(source "${WORK}/${NAME}.cpp")
file(WRITE "${source}" "#include \"${HEADER}\"\n")
execute_process(
  COMMAND "${CXX}" -std=c++20 -fsyntax-only ${flags} "${source}"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(EXPECT STREQUAL "builds" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should build from ${INCLUDES}:\n${errors}")
endif()
if(EXPECT STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} builds from ${INCLUDES}, a layer it must not reach")
  endif()
  # GCC's and clang's words for a header that is not there.
  if(NOT errors MATCHES "No such file or directory|file not found")
    message(FATAL_ERROR "${HEADER} failed for another reason than a missing file:\n${errors}")
  endif()
endif()
