# The browser build, configured with emcmake (./tangloom web does it). The libraries come from
# TANGLOOM_WEB_PREFIX, where ./tangloom web installs them built for WebAssembly from their Debian
# source packages. The engine's GL calls are OpenGL ES 3.0, which the browser offers as WebGL 2:
# the epoxy the desktop loads them through is replaced by the plain ES 3.0 header.
set(TANGLOOM_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build/web/deps/prefix CACHE PATH
    "The browser builds of SDL2, its image, font and sound libraries, Box2D and pugixml")
# First, before emscripten's own sysroot: that one has an SDL2 package that means its download.
list(PREPEND CMAKE_PREFIX_PATH ${TANGLOOM_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${TANGLOOM_WEB_PREFIX})
set(SDL2_DIR ${TANGLOOM_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "The browser build of SDL2" FORCE)

# The tests and benchmarks run on the desktop build; the browser build is checked end to end.
set(TANGLOOM_TESTS OFF CACHE BOOL "Build the test suite" FORCE)
set(TANGLOOM_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(TANGLOOM_SANITIZE OFF CACHE BOOL "Sanitizers" FORCE)

# "epoxy" for pkg-config: our header that includes GLES3/gl3.h.
configure_file(${CMAKE_SOURCE_DIR}/host/web/pkgconfig/epoxy.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/epoxy.pc @ONLY)
set(ENV{PKG_CONFIG_PATH} ${CMAKE_BINARY_DIR}/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_BINARY_DIR}/pkgconfig)

# The level file's parser reports damage by throwing inside itself: exceptions must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The image library decodes PNG and JPEG with the stb_image inside it, but its package file
# still asks for libpng and libjpeg: empty targets answer for them.
foreach(decoder PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${decoder})
    add_library(${decoder} INTERFACE IMPORTED)
  endif()
endforeach()

# Installed static-only, the libraries name their targets "-static"; the engine links the plain
# names.
find_package(SDL2 REQUIRED)
foreach(library SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${library} REQUIRED)
  if(NOT TARGET ${library}::${library})
    add_library(${library}::${library} ALIAS ${library}::${library}-static)
  endif()
endforeach()
