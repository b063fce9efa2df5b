# Read by CTest after the discovered tests. The read-media suite's entries wait for the one
# entry that makes their shared files, instead of each waiting on the files' lock while it
# holds one of CTest's slots.
foreach(test IN LISTS zuno_lib_tests_TESTS)
  if(test MATCHES "^ReadMediaFileTest\\.")
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED zuno_read_media_files)
  elseif(test STREQUAL "ReadMediaFileFiles.AreMadeWholeForTheBuildTree")
    set_tests_properties("${test}" PROPERTIES FIXTURES_SETUP zuno_read_media_files)
  endif()
endforeach()
