# The game, one static library per layer (docs/architecture.md). Each layer links only the
# layers below it, so a call that reaches up is a link error, and the include check
# (cmake/check_layers.py, run by the suite) names the include that does.
#
#   tl_engine    engine/                                   (engine/CMakeLists.txt)
#   tl_core      core/ without core/board/: the pure rules  (core/CMakeLists.txt)
#   tl_services  app/ (but the application object), state/, audio/, widgets/, host/ (the bridge
#                to the host application; not its subfolders)
#   tl_level     core/board/ and ingame/: the board and its HUD, which call each other
#   tl_dialogs   dialogs/
#   tl_menus     menus/ and the application object app/AppDelegate
#   tl_game      all of the game (tl_menus and everything below it)
# On top: the hosts (host/desktop/ with the self-player, host/web/, host/phone/) and the tools.
#
# Every layer takes each .cpp of its folders, so a file added to a folder lands in its layer.
# A folder a layer expects and cannot find is a configure error, not a layer built without it.

# tangloom_game_layer(NAME DIRS dir... [EXCLUDE regex...] [EXTRA file...] LINKS target...)
function(tangloom_game_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "DIRS;EXCLUDE;EXTRA;LINKS")
  set(sources)
  foreach(dir ${layer_DIRS})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${name}: the folder ${dir}/ is missing")
    endif()
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  # EXCLUDE matches paths relative to the source folder ("host/desktop/main.cpp").
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    foreach(regex ${layer_EXCLUDE})
      if(relative MATCHES "${regex}")
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  foreach(file ${layer_EXTRA})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      message(FATAL_ERROR "${name}: ${file} is missing")
    endif()
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${layer_DIRS}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${layer_LINKS})
  tangloom_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY TANGLOOM_GAME_LAYERS ${name})
endfunction()

# The host class's native callbacks and the JNI bridge are compiled against the JDK's jni.h
# (headers only: the game never links the JVM). Without a JDK they are left out.
# The phone's NDK has jni.h but no libjvm to link or run a VM test with.
if(ANDROID)
  find_package(JNI)
else()
  find_package(JNI COMPONENTS JVM)
endif()
set(tangloom_jni_sources)
if(NOT JNI_FOUND)
  message(WARNING "No JDK found: the Java host bridge and its test are left out")
  set(tangloom_jni_sources "^host/(AppActivityNatives|JniMethodBridge|JniHost)\\.cpp$")
endif()

tangloom_game_layer(tl_services
  DIRS app state audio widgets host
  EXCLUDE "^host/[^/]+/" "^app/AppDelegate\\.cpp$" ${tangloom_jni_sources}
  LINKS tl_engine tl_core)
if(JNI_FOUND)
  target_include_directories(tl_services PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
  target_compile_definitions(tl_services PUBLIC TANGLOOM_HAVE_JNI=1)
endif()
tangloom_game_layer(tl_level DIRS core/board ingame LINKS tl_services box2d::box2d)
tangloom_game_layer(tl_dialogs DIRS dialogs LINKS tl_level)
tangloom_game_layer(tl_menus DIRS menus EXTRA app/AppDelegate.cpp LINKS tl_dialogs)

# The whole game, for the hosts, the tests and the benchmarks.
add_library(tl_game INTERFACE)
target_link_libraries(tl_game INTERFACE tl_menus)

# The shared library a phone app loads (cmake/PhoneLibrary.cmake). It takes the desktop host's
# SDL loop as well, so it is made once every folder has defined its targets.
include(${CMAKE_CURRENT_LIST_DIR}/PhoneLibrary.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tangloom_phone_library)
