# Cross build for 64-bit ARM Linux (the processor of every phone the game ships to) with
# Debian's cross compilers and the arm64 multiarch development packages
# (deps/debian-packages-arm64.txt; ./tangloom test installs them):
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DCMAKE_BUILD_TYPE=Release [-DTANGLOOM_CROSS_COMPILER=clang]
#
# TANGLOOM_CROSS_COMPILER picks GCC (aarch64-linux-gnu-gcc, the default) or clang targeting
# aarch64-linux-gnu; both link with the cross binutils against the same libraries. Programs
# built here run on this machine under qemu-user: CMake starts tests through
# CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tangloom_triple aarch64-linux-gnu)

# A cache entry, so that a reconfigure and every try_compile see the compiler chosen first.
set(TANGLOOM_CROSS_COMPILER "$ENV{TANGLOOM_CROSS_COMPILER}" CACHE STRING
    "Cross compiler for arm64: gcc or clang")
if(NOT TANGLOOM_CROSS_COMPILER)
  set(TANGLOOM_CROSS_COMPILER gcc CACHE STRING "Cross compiler for arm64: gcc or clang" FORCE)
endif()
if(TANGLOOM_CROSS_COMPILER STREQUAL "clang")
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${tangloom_triple})
  set(CMAKE_CXX_COMPILER_TARGET ${tangloom_triple})
  # The cross binutils' linker and assembler, and GCC's cross runtime (crt files, libgcc,
  # libstdc++) that Debian's clang finds for this triple by itself.
  set(CMAKE_ASM_COMPILER_TARGET ${tangloom_triple})
elseif(TANGLOOM_CROSS_COMPILER STREQUAL "gcc")
  set(CMAKE_C_COMPILER ${tangloom_triple}-gcc)
  set(CMAKE_CXX_COMPILER ${tangloom_triple}-g++)
else()
  message(FATAL_ERROR "TANGLOOM_CROSS_COMPILER must be gcc or clang, not '${TANGLOOM_CROSS_COMPILER}'")
endif()

# Multiarch: the arm64 libraries, their headers' config files and their CMake packages live
# in /usr/lib/aarch64-linux-gnu beside the native ones; this makes find_library and
# find_package look there and never in the native x86-64 folders.
set(CMAKE_LIBRARY_ARCHITECTURE ${tangloom_triple})
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
    /usr/lib/x86_64-linux-gnu/cmake)
# pkg-config sees only the arm64 package files (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${tangloom_triple}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Programs (lame, python, the JDK's javac) are this machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# qemu-user runs the programs built here, with "-L /": the guest's loader is then the multiarch
# /lib/ld-linux-aarch64.so.1 of libc6:arm64, which finds libc and the arm64 libraries in
# /lib/aarch64-linux-gnu through the system's ld.so.cache, all of one glibc build. The prefix
# of the cross toolchain (-L /usr/aarch64-linux-gnu) is wrong: qemu takes the loader from there
# (libc6-arm64-cross) but the loader still takes libc.so.6 from the multiarch folder, another
# glibc build, and threaded programs hang. "-L /" also overrides a QEMU_LD_PREFIX in the
# environment.
find_program(TANGLOOM_QEMU qemu-aarch64)
if(TANGLOOM_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TANGLOOM_QEMU} -L /)
endif()
