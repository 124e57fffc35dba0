# Included by tests/CMakeLists.txt for test_host. The JVM tests start a Java VM in-process and
# run small Java classes of their own, compiled here with the javac of the JDK whose jni.h the
# game was built against.
#
# test_host links the game and binds the natives itself (its symbols are exported so that they
# can be found by their JNI names). test_phone_library links no game code at all: it loads the
# real libtangloom.so through the VM as a phone app does, so the only game it can reach is the
# one inside the library. It is built with the same sanitizers as the library, so the runtime
# the library's instrumented code needs is already in the process when the VM loads it.
set_target_properties(test_${name} PROPERTIES ENABLE_EXPORTS ON)
# The interstitial wait is checked on a real board and finish box.
tangloom_test_objects(tl_test_board_session tl_desktop ${tangloom_board_session})
target_link_libraries(test_${name} PRIVATE tl_test_board_session)
if(JNI_FOUND)
  get_filename_component(tangloom_jdk_home ${JAVA_INCLUDE_PATH} DIRECTORY)
  # Compiles the Java sources below `folder` into `classes`; the target is `target`.
  function(tangloom_java_classes target folder classes)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.java)
    set(stamp ${classes}.stamp)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${tangloom_jdk_home}/bin/javac --release 11 -d ${classes} ${sources}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${sources}
      COMMENT "Compiling the test's Java classes in ${folder}")
    add_custom_target(${target} DEPENDS ${stamp})
  endfunction()
  set(tangloom_java_out ${CMAKE_CURRENT_BINARY_DIR}/host-java)
  tangloom_java_classes(test_host_java ${dir}/java ${tangloom_java_out}/full)
  add_dependencies(test_${name} test_host_java)
  target_compile_definitions(test_${name} PRIVATE
    TANGLOOM_TEST_JAVA_CLASSES="${tangloom_java_out}/full"
    TANGLOOM_LIBJVM="${JAVA_JVM_LIBRARY}")

  # The library is made once every folder is read (cmake/PhoneLibrary.cmake), under the same
  # conditions as here.
  if(TARGET tl_desktop)
    tangloom_java_classes(test_phone_library_lacking ${dir}/java-lacking ${tangloom_java_out}/lacking)
    tangloom_java_classes(test_phone_library_launcher ${dir}/java-launcher ${tangloom_java_out}/launcher)
    add_executable(test_phone_library ${dir}/library/PhoneLibraryTest.cpp ${dir}/JavaVm.cpp)
    target_include_directories(test_phone_library PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR} ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
    target_link_libraries(test_phone_library PRIVATE GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
    add_dependencies(test_phone_library tangloom_phone test_host_java test_phone_library_lacking
      test_phone_library_launcher)
    target_compile_definitions(test_phone_library PRIVATE
      TANGLOOM_LIBJVM="${JAVA_JVM_LIBRARY}"
      TANGLOOM_PHONE_LIBRARY="$<TARGET_FILE:tangloom_phone>"
      TANGLOOM_JAVA_FULL="${tangloom_java_out}/full"
      TANGLOOM_JAVA_LACKING="${tangloom_java_out}/lacking"
      TANGLOOM_JAVA_LAUNCHER="${tangloom_java_out}/launcher")
    tangloom_warnings(test_phone_library)
    set_target_properties(test_phone_library PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${TANGLOOM_TEST_ENV}")
    gtest_discover_tests(test_phone_library DISCOVERY_TIMEOUT 60)
  endif()
endif()
