# Included by tests/CMakeLists.txt for test_host. The JVM test starts a Java VM in-process and
# runs a small Java class of its own, compiled here with the javac of the JDK whose jni.h the game
# was built against. The test executable exports its symbols so that the game's native methods
# can be found by their JNI names.
set_target_properties(test_${name} PROPERTIES ENABLE_EXPORTS ON)
if(JNI_FOUND)
  get_filename_component(tangloom_jdk_home ${JAVA_INCLUDE_PATH} DIRECTORY)
  set(tangloom_java_classes ${CMAKE_CURRENT_BINARY_DIR}/host-java-classes)
  set(tangloom_java_source ${dir}/java/com/vorlanti/tangloom/AppActivity.java)
  add_custom_command(
    OUTPUT ${tangloom_java_classes}/com/vorlanti/tangloom/AppActivity.class
    COMMAND ${tangloom_jdk_home}/bin/javac --release 11 -d ${tangloom_java_classes} ${tangloom_java_source}
    DEPENDS ${tangloom_java_source}
    COMMENT "Compiling the test's host class")
  add_custom_target(test_${name}_java DEPENDS ${tangloom_java_classes}/com/vorlanti/tangloom/AppActivity.class)
  add_dependencies(test_${name} test_${name}_java)
  target_compile_definitions(test_${name} PRIVATE
    TANGLOOM_TEST_JAVA_CLASSES="${tangloom_java_classes}"
    TANGLOOM_LIBJVM="${JAVA_JVM_LIBRARY}")
endif()
# The interstitial wait is checked on a real board and finish box.
target_sources(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/board/BoardSession.cpp)
