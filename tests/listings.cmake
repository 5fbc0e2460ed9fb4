# Every listing of the store fixtures, line for line as recorded in fixtures/listings/.
if(FENNIMORE_TESTS AND TARGET fennimore-cli)
  add_test(NAME listings_test
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/listings_test.sh $<TARGET_FILE:fennimore-cli>)
endif()
