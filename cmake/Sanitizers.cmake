# Checked builds (scripts/test-sanitizers.sh):
#   OWLET_SANITIZE    every target with AddressSanitizer and
#                     UndefinedBehaviorSanitizer; any undefined behaviour
#                     stops the program.
#   OWLET_BUILD_FUZZ  the libFuzzer harnesses of tests/fuzz; every target is
#                     compiled with the fuzzer's coverage so that the code
#                     under test guides it. Needs clang with libFuzzer.
option(OWLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OWLET_BUILD_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)

if(OWLET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(OWLET_BUILD_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
  ]] OWLET_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT OWLET_HAVE_LIBFUZZER)
    message(FATAL_ERROR "OWLET_BUILD_FUZZ needs clang with libFuzzer "
      "(bash scripts/install-deps.sh sanitizers; -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
