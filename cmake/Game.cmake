# The game library: every screen and service of the game, outside the pure core.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/core/board/*.cpp ${CMAKE_SOURCE_DIR}/state/*.cpp ${CMAKE_SOURCE_DIR}/audio/*.cpp
  ${CMAKE_SOURCE_DIR}/widgets/*.cpp ${CMAKE_SOURCE_DIR}/ingame/*.cpp ${CMAKE_SOURCE_DIR}/menus/*.cpp
  ${CMAKE_SOURCE_DIR}/dialogs/*.cpp ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(FILTER game_sources EXCLUDE REGEX "/host/(desktop|phone|web)/")
# The host class's native callbacks and the JNI bridge are compiled against the JDK's jni.h
# (headers only: the game never links the JVM). Without a JDK they are left out.
# The phone's NDK has jni.h but no libjvm to link or run a VM test with.
if(ANDROID)
  find_package(JNI)
else()
  find_package(JNI COMPONENTS JVM)
endif()
if(NOT JNI_FOUND)
  message(WARNING "No JDK found: the Java host bridge and its test are left out")
  list(FILTER game_sources EXCLUDE REGEX "/host/(AppActivityNatives|JniMethodBridge|JniHost)\\.cpp$")
endif()
if(game_sources)
  add_library(tl_game STATIC ${game_sources})
  target_include_directories(tl_game PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tl_game PUBLIC tl_engine tl_core box2d::box2d)
  tangloom_warnings(tl_game)
  if(JNI_FOUND)
    target_include_directories(tl_game PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
    target_compile_definitions(tl_game PUBLIC TANGLOOM_HAVE_JNI=1)
  endif()
endif()

# The shared library a phone app loads (cmake/PhoneLibrary.cmake). It takes the desktop host's
# SDL loop as well, so it is made once every folder has defined its targets.
include(${CMAKE_CURRENT_LIST_DIR}/PhoneLibrary.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tangloom_phone_library)
