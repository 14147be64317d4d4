# Each folder of the program builds a library of its own, and a library sees
# only its own folder and the folders of the libraries it links. Headers are
# included from the top ("core/context.h"), so the folders cannot simply share
# the source root as an include path: each folder gets an include root of its
# own in the build tree, holding nothing but a link to that folder. An
# #include of a folder that the library does not link then finds no file.

set(OWLET_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# owlet_layer(TARGET FOLDER): TARGET and everything linking it may include
# FOLDER/... .
function(owlet_layer target folder)
  string(REPLACE "/" "_" name ${folder})
  set(root ${OWLET_LAYER_ROOTS}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
