# Results that do not depend on the processor.
#
# Every build: no compile of our own sources may let the compiler fuse a multiply and an add
# (cmake/ExactArithmetic.cmake), whatever target or flag is added later.
#
# A cross build (cmake/aarch64-linux-gnu.cmake) runs its checks under the emulator: the core
# and tool test programs (the folders of TANGLOOM_CROSS_TEST_DIRS) and the committed level
# file's check, which CMake starts through CMAKE_CROSSCOMPILING_EMULATOR by itself; the byte
# readers' tests (char is unsigned there); the phone library's exports; and the same game
# compared with a native build of this source (TANGLOOM_NATIVE_BUILD), output for output.
# ./tangloom test builds only what these need.
find_program(TANGLOOM_PYTHON3 python3)
if(TANGLOOM_PYTHON3 AND CMAKE_EXPORT_COMPILE_COMMANDS)
  add_test(NAME build.every_compile_keeps_contraction_off
    COMMAND ${TANGLOOM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_contraction.py
      ${CMAKE_BINARY_DIR}/compile_commands.json ${CMAKE_SOURCE_DIR})
endif()
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

set(TANGLOOM_NATIVE_BUILD "" CACHE PATH
  "A native build tree of this source whose programs the cross build's output is compared with")
set(arm64_tests ${CMAKE_CURRENT_LIST_DIR})

# The byte readers on a processor whose char is unsigned: the property-list reader (sheets,
# particles, the text dictionaries), the store and the runner's scripts, with their own tests.
set(byte_tests
  ${CMAKE_SOURCE_DIR}/tests/engine/HighBytesTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/engine/PlistReaderTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/engine/KeyValueStoreTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/engine/ValueTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/engine/FromCharsTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/desktop/InputScriptTest.cpp)
add_executable(test_bytes ${byte_tests})
target_include_directories(test_bytes PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_bytes PRIVATE tl_desktop GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(test_bytes PRIVATE TANGLOOM_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
tangloom_warnings(test_bytes)
set_target_properties(test_bytes PROPERTIES CROSSCOMPILING_EMULATOR
  "${CMAKE_COMMAND};-E;env;${TANGLOOM_TEST_ENV};${CMAKE_CROSSCOMPILING_EMULATOR}")
gtest_discover_tests(test_bytes DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)

# The library a phone loads: built for arm64 and exporting exactly what the Java side and SDL
# look up (docs/phone.md), as the desktop's does. Its target is made at the end of the
# configuration, so the test is added after it.
function(tangloom_arm64_export_test)
  if(NOT TARGET tangloom_phone)
    return()
  endif()
  add_test(NAME arm64.phone_library_exports
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exports.sh ${CMAKE_NM} $<TARGET_FILE:tangloom_phone>
      JNI_OnLoad SDL_main
      Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess
      Java_com_vorlanti_tangloom_AppActivity_nativeUnityAdsFinish
      Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsFinish
      Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsNotLoaded
      Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tangloom_arm64_export_test)

if(NOT TANGLOOM_NATIVE_BUILD)
  message(STATUS "No TANGLOOM_NATIVE_BUILD: the arm64 build is not compared with a native one")
  return()
endif()
set(native_levels ${TANGLOOM_NATIVE_BUILD}/tools/levels/levels)
set(native_game ${TANGLOOM_NATIVE_BUILD}/host/desktop/tangloom)
set(level_file ${CMAKE_SOURCE_DIR}/assets-src/data/level_data.plist)
set(compare ${arm64_tests}/same_output.sh)
set(work ${CMAKE_BINARY_DIR}/arm64-runs)
set(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)

# The level tools: every level's replay, solver and checks, and the statistics.
foreach(verb verify stats)
  add_test(NAME arm64.levels_${verb}_prints_the_same
    COMMAND ${compare} ${work}/levels-${verb} ${native_levels} $<TARGET_FILE:levels>
      ${CMAKE_CROSSCOMPILING_EMULATOR} -- ${verb} ${level_file})
endforeach()

# The whole game played by its hints, each mode from its first level to its last, with no
# window and no drawing (the rules, the touch path and the band's physics, not the renderer):
# the event log, move by move, must be the same.
foreach(mode 1 2 3)
  add_test(NAME arm64.autoplay_mode_${mode}_plays_the_same_moves
    COMMAND ${CMAKE_COMMAND} -E env ${env}
      ${compare} ${work}/autoplay-${mode} ${native_game} $<TARGET_FILE:tangloom>
      ${CMAKE_CROSSCOMPILING_EMULATOR} -- --assets ${TANGLOOM_ASSET_DIR} --save-dir {save}
      --headless --fast --autoplay --log --level ${mode} 1)
endforeach()

# Touches exactly on the grab and snap boundaries and a pull onto a point inside a line.
add_test(NAME arm64.boundary_drag_plays_the_same_moves
  COMMAND ${CMAKE_COMMAND} -E env ${env}
    ${compare} ${work}/boundary-drag ${native_game} $<TARGET_FILE:tangloom>
    ${CMAKE_CROSSCOMPILING_EMULATOR} -- --assets ${TANGLOOM_ASSET_DIR} --save-dir {save}
    --headless --fast --log --level 1 5 --script ${arm64_tests}/boundary_drag.txt)
