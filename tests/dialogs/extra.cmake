# The level scene on the driven clock is shared with the board's tests.
tangloom_test_objects(tl_test_board_session tl_desktop ${tangloom_board_session})
target_link_libraries(test_${name} PRIVATE tl_test_board_session)
