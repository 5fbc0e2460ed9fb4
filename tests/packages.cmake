# The programs the shipped code starts by name come from the Debian packages the project lists.
if(FENNIMORE_TESTS)
  add_test(NAME programs_packaged
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/programs_packaged.sh ${CMAKE_SOURCE_DIR})
endif()
