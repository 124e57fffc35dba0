# Included by tests/CMakeLists.txt for test_engine. The audio tests need a music track short
# enough to play to its end: the button click, synthesised and encoded to MP3 the way the game's
# music is.
if(TARGET tl_synth AND LAME_EXECUTABLE)
  set(tangloom_short_track_wav ${CMAKE_CURRENT_BINARY_DIR}/engine-fixtures/short_track.wav)
  set(tangloom_short_track ${CMAKE_CURRENT_BINARY_DIR}/engine-fixtures/short_track.mp3)
  set(tangloom_short_track_source ${CMAKE_SOURCE_DIR}/assets-src/sound/effect/button.sfx)
  add_custom_command(
    OUTPUT ${tangloom_short_track}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/engine-fixtures
    COMMAND $<TARGET_FILE:tl_synth> effect ${tangloom_short_track_source} ${tangloom_short_track_wav}
    COMMAND ${LAME_EXECUTABLE} --quiet ${tangloom_short_track_wav} ${tangloom_short_track}
    DEPENDS tl_synth ${tangloom_short_track_source}
    COMMENT "Encoding the audio tests' short music track"
    VERBATIM)
  add_custom_target(test_${name}_short_track DEPENDS ${tangloom_short_track})
  add_dependencies(test_${name} test_${name}_short_track)
  target_compile_definitions(test_${name} PRIVATE TANGLOOM_SHORT_TRACK="${tangloom_short_track}")
endif()

# The sanitized-exit test loads a library with a thread-local at run time, as the GL driver does.
# It is built plain, like the system's libraries.
add_library(test_${name}_thread_local SHARED ${dir}/library/ThreadLocalSlot.cpp)
target_compile_options(test_${name}_thread_local PRIVATE -fno-sanitize=all)
target_link_options(test_${name}_thread_local PRIVATE -fno-sanitize=all)
add_dependencies(test_${name} test_${name}_thread_local)
target_compile_definitions(test_${name} PRIVATE
  TANGLOOM_THREAD_LOCAL_LIBRARY="$<TARGET_FILE:test_${name}_thread_local>")
