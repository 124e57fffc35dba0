# The game library: every screen and service of the game, outside the pure core.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/state/*.cpp ${CMAKE_SOURCE_DIR}/audio/*.cpp
  ${CMAKE_SOURCE_DIR}/widgets/*.cpp ${CMAKE_SOURCE_DIR}/ingame/*.cpp ${CMAKE_SOURCE_DIR}/menus/*.cpp
  ${CMAKE_SOURCE_DIR}/dialogs/*.cpp ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(FILTER game_sources EXCLUDE REGEX "/host/desktop/")
if(game_sources)
  add_library(tl_game STATIC ${game_sources})
  target_include_directories(tl_game PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tl_game PUBLIC tl_engine tl_core box2d::box2d)
  tangloom_warnings(tl_game)
endif()
