# The game compiled to WebAssembly with emscripten, and the site that plays it:
# build/site/ holds index.html, crdmtcga.js and .wasm, CRDMTCGA.DOC and the icon.
# The stroke fonts and the icons are drawn by the native tools of a host build
# (CARDOMAT_HOST_BUILD), since a page cannot run them at build time.
set(CARDOMAT_HOST_BUILD "" CACHE PATH "Native build directory with the generated fonts and icons")
set(HOST_GENERATED ${CARDOMAT_HOST_BUILD}/generated)
if(NOT EXISTS ${HOST_GENERATED}/strokefonts.cpp OR NOT EXISTS ${HOST_GENERATED}/icons)
  message(FATAL_ERROR "CARDOMAT_HOST_BUILD must name a native build with its fonts and icons made")
endif()

set(WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)

# The window, its X11 helper and the PNG snapshots are native; the page has its own.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX
     ".*/src/start/main\\.cpp$|.*/src/platform/(display/display_window|display/window_manager|video/snapshot)\\.cpp$")
include(tools/build_id_rule.cmake)
build_id_rule(${HOST_GENERATED}/strokefonts.cpp)
add_library(cardomat STATIC ${GAME_SOURCES} ${HOST_GENERATED}/strokefonts.cpp ${BUILD_ID_CPP})
target_include_directories(cardomat PUBLIC src)

# The program's waits yield to the browser (ASYNCIFY); the save directory is kept in
# IndexedDB (IDBFS); the page's own script runs before the program (page.js).
set(WEB_LINK_OPTIONS
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    --pre-js ${WEB_DIR}/page.js)

# A program with its page: web_program(TARGET DIR PAGE SOURCE...)
function(web_program target dir page)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE cardomat)
  target_link_options(${target} PRIVATE ${WEB_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${dir}
                        LINK_DEPENDS ${WEB_DIR}/page.js)
  set(PROGRAM ${target})
  configure_file(${WEB_DIR}/index.html ${dir}/${page} @ONLY)
endfunction()

web_program(crdmtcga ${SITE_DIR} index.html src/start/main.cpp)
configure_file(doc/CRDMTCGA.DOC ${SITE_DIR}/CRDMTCGA.DOC COPYONLY)
configure_file(${HOST_GENERATED}/icons/32x32/cardomat.png ${SITE_DIR}/cardomat.png COPYONLY)
configure_file(${HOST_GENERATED}/icons/256x256/cardomat.png ${SITE_DIR}/cardomat-256.png COPYONLY)

# The window test's probe in a page of its own, for the browser tests (not part of the site).
web_program(window_probe ${CMAKE_BINARY_DIR}/probe probe.html tests/window/window_probe.cpp)
