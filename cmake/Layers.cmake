# Each folder of the program builds one library, and a library sees only its
# own folder and the folders of the libraries it links. Headers are included
# from the top ("core/context.h"), so the folders cannot simply share the
# source root as an include path: each folder gets an include root of its
# own in the build tree, holding links to that folder's files alone. An
# #include of a folder that the library does not link then finds no file,
# and so does an #include of a sub-folder (core/posix/, ui/qt/, sim/chip/rom/),
# which is a library of its own.

set(OWLET_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# owlet_layer(TARGET FOLDER): TARGET and everything linking it may include
# FOLDER/<file>. A file added to the folder reaches the root at the next
# build: the glob is checked again by the build itself.
function(owlet_layer target folder)
  string(REPLACE "/" "_" name ${folder})
  set(root ${OWLET_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false
       ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.inc)
  foreach(file IN LISTS files)
    get_filename_component(base ${file} NAME)
    file(CREATE_LINK ${file} ${root}/${folder}/${base} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
