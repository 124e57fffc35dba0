# The packer's PNG encoder is tested here on its own, against the engine's decoder.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::LIBDEFLATE)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET GLOBAL libdeflate)
endif()
target_sources(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack/Image.cpp
  ${CMAKE_SOURCE_DIR}/tools/pack/PngEncoder.cpp)
target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/pack)
target_link_libraries(test_${name} PRIVATE PkgConfig::LIBDEFLATE)
