# libtangloom.so: the game, the engine layer, the SDL host loop and the host bridge as the one
# shared library a phone app loads (docs/phone.md). It exports only what the Java side and SDL
# look up by name (host/phone/libtangloom.map); everything else stays inside, so the game's
# own symbols can never clash with the app's other native libraries. Built in every build with
# a JDK (for jni.h), so it cannot rot; on the desktop it is what the phone library test loads.
function(tangloom_phone_library)
  if(NOT TARGET tl_game OR NOT TARGET tl_desktop OR NOT JNI_FOUND)
    return()
  endif()
  set(phone_dir ${CMAKE_SOURCE_DIR}/host/phone)
  # Static archives that end up inside a shared library must be position-independent.
  get_property(game_layers GLOBAL PROPERTY TANGLOOM_GAME_LAYERS)
  set_target_properties(tl_engine tl_core ${game_layers} tl_desktop PROPERTIES
    POSITION_INDEPENDENT_CODE ON)
  add_library(tangloom_phone SHARED ${phone_dir}/JniOnLoad.cpp ${phone_dir}/PhoneMain.cpp)
  set_target_properties(tangloom_phone PROPERTIES
    OUTPUT_NAME tangloom
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/phone
    LINK_DEPENDS ${phone_dir}/libtangloom.map)
  target_link_libraries(tangloom_phone PRIVATE tl_desktop tl_game)
  # Nothing in the library calls the five natives (the Java VM does, by name), so the linker is
  # told to keep them; it fails the build if one of them is gone.
  set(natives nativeShareSuccess nativeUnityAdsFinish nativeAdmobInterstitialAdsFinish
    nativeAdmobInterstitialAdsNotLoaded nativePauseBgm)
  foreach(native ${natives})
    target_link_options(tangloom_phone PRIVATE
      "LINKER:--require-defined=Java_com_vorlanti_tangloom_AppActivity_${native}")
  endforeach()
  target_link_options(tangloom_phone PRIVATE "LINKER:--version-script=${phone_dir}/libtangloom.map")
  # Every symbol must be resolved inside the library or its dependencies, so a missing one is a
  # build error rather than a phone that fails to load it. Clang leaves a sanitizer's runtime out
  # of shared libraries (the executable that loads them brings it), so a sanitized Clang build
  # cannot ask for that.
  get_directory_property(link_options DIRECTORY ${CMAKE_SOURCE_DIR} LINK_OPTIONS)
  string(FIND "${link_options} ${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_CXX_FLAGS}" "-fsanitize"
    sanitized)
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND sanitized GREATER -1))
    target_link_options(tangloom_phone PRIVATE "LINKER:--no-undefined")
  endif()
  tangloom_warnings(tangloom_phone)
endfunction()
