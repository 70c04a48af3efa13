# build_id_rule(FONTS): the rule that makes ${BUILD_ID_CPP} (tools/build_id.cmake) again
# whenever a source, a CMake file or the fonts change. The browser build hashes the same
# files, so a log of the page and one of the native program name the same build.
function(build_id_rule fonts)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/* ${CMAKE_SOURCE_DIR}/tools/*)
  set(out ${CMAKE_BINARY_DIR}/generated/build_id.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DFONTS=${fonts} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/tools/build_id.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/CMakeLists.txt ${fonts}
    COMMENT "Naming the build")
  set(BUILD_ID_CPP ${out} PARENT_SCOPE)
endfunction()
