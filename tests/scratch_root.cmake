# One scratch root for each CTest run of a build tree, which every test takes
# as TMPDIR: a fixture makes it empty before the first test and removes it
# after the last, whatever stopped the tests between (a test killed by
# CTest's timeout, or by any signal it cannot handle, leaves its scratch
# directory; it goes with the run).  Included once per build tree, before
# its tests; each directory that adds tests calls
# zyl_scratch_root_for_tests() after them, and zyl_unit_test passes
# ZYL_TEST_SCRATCH_PROPERTIES to the tests GoogleTest finds.
set(ZYL_TEST_SCRATCH ${PROJECT_BINARY_DIR}/tmp)
set(ZYL_TEST_SCRATCH_PROPERTIES
    FIXTURES_REQUIRED zyl_scratch_root ENVIRONMENT TMPDIR=${ZYL_TEST_SCRATCH})
add_test(NAME scratch_root_made_empty
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/scratch_root.sh make ${ZYL_TEST_SCRATCH})
add_test(NAME scratch_root_removed
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/scratch_root.sh remove ${ZYL_TEST_SCRATCH})
set_tests_properties(scratch_root_made_empty PROPERTIES FIXTURES_SETUP zyl_scratch_root)
set_tests_properties(scratch_root_removed PROPERTIES FIXTURES_CLEANUP zyl_scratch_root)

function(zyl_scratch_root_for_tests)
  get_property(names DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM names scratch_root_made_empty scratch_root_removed)
  foreach(name IN LISTS names)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED zyl_scratch_root)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT TMPDIR=${ZYL_TEST_SCRATCH})
  endforeach()
endfunction()
