# Writes a C++ source that holds text files as functions returning their
# text, so that a program carries files of the project (such as the debug
# kernel's Spin sources) without looking for them at run time.
#   cmake -DOUT=file.cpp -DHEADER=include/path.h -DNAMESPACE=ns
#         -DFUNCTIONS="Name1;Name2" -DFILES="a.spin;b.spin" -P EmbedText.cmake
set(text "// Made by cmake/EmbedText.cmake from the files it names; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(function file IN ZIP_LISTS FUNCTIONS FILES)
  file(READ "${file}" content)
  string(FIND "${content}" ")embedded\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the raw string's end mark")
  endif()
  string(APPEND text "\nstd::string_view ${function}() {\n"
         "  static const char text[] = R\"embedded(${content})embedded\";\n"
         "  return {text, sizeof text - 1};\n}\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
# Only a changed text touches the file, so an unchanged one rebuilds nothing.
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
