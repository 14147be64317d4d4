# Properties of the discovered desktop tests (see CMakeLists.txt).
foreach(test
    Desktop.OpenAnExampleCheckARowRunToTheBreakStepAndStop
    Desktop.OwletProgramLoadsAnExampleWithinItsMemoryAndEndsOnClose)
  set_tests_properties(${test} PROPERTIES LABELS desktop RUN_SERIAL TRUE)
endforeach()
