# Writes OUT, the C++ source of buildId: the version and a hash of everything the
# program's behaviour comes from (the sources, the build's CMake files, the stroke fonts).
# A log names the build that wrote it, and a build refuses the logs of another.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DFONTS=strokefonts.cpp -DOUT=build_id.cpp -P build_id.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tools/*)
list(APPEND files CMakeLists.txt)
list(SORT files)
set(listing "")
foreach(name ${files})
  file(SHA256 ${SOURCE_DIR}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
endforeach()
file(SHA256 ${FONTS} hash)
string(APPEND listing "fonts ${hash}\n")
string(SHA256 hash "${listing}")
string(SUBSTRING ${hash} 0 16 short)
file(WRITE ${OUT}.new "// Made by tools/build_id.cmake.\n#include \"platform/source/input_log.h\"\n\nconst char buildId[] = \"${VERSION}+${short}\";\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
