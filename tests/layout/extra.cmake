# The level scene on the driven clock is shared with the board's tests.
target_sources(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/board/BoardSession.cpp)
