# Every target of the project builds with warnings on and treated as errors.
function(owlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wconversion -Wno-sign-conversion -Werror)
endfunction()
