# The game compiled to WebAssembly with emscripten, and the site that plays it:
# build/site/ holds index.html, crdmtcga.js and .wasm, CRDMTCGA.DOC, the icons, the web app
# manifest and the service worker (sw.js), and gzip copies of the large files.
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
     ".*/src/start/(main|page_files_web)\\.cpp$|.*/src/platform/(display/display_window|display/window_manager|video/snapshot)\\.cpp$")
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

web_program(crdmtcga ${SITE_DIR} index.html src/start/main.cpp src/start/page_files_web.cpp)
configure_file(doc/web/CRDMTCGA.DOC ${SITE_DIR}/CRDMTCGA.DOC COPYONLY)
configure_file(${HOST_GENERATED}/icons/32x32/cardomat.png ${SITE_DIR}/cardomat.png COPYONLY)
configure_file(${HOST_GENERATED}/icons/256x256/cardomat.png ${SITE_DIR}/cardomat-256.png COPYONLY)

# The installed app's icons and its manifest; the service worker and the compressed copies
# once everything else is in place.
set(APP_ICONS ${CMAKE_BINARY_DIR}/app-icons)
add_custom_command(
  OUTPUT ${SITE_DIR}/cardomat-192.png ${SITE_DIR}/cardomat-512.png
  COMMAND ${CMAKE_COMMAND} -E env CARDOMAT_VIDEO=headless ${CARDOMAT_HOST_BUILD}/icongen
          ${APP_ICONS} 192 512
  COMMAND ${CMAKE_COMMAND} -E copy ${APP_ICONS}/192x192/cardomat.png ${SITE_DIR}/cardomat-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${APP_ICONS}/512x512/cardomat.png ${SITE_DIR}/cardomat-512.png
  DEPENDS ${CARDOMAT_HOST_BUILD}/icongen
  COMMENT "Drawing the app's icons")
configure_file(${WEB_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest COPYONLY)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${SITE_DIR} -DWORKER=${WEB_DIR}/service_worker.js
          -P ${WEB_DIR}/site.cmake
  DEPENDS crdmtcga ${SITE_DIR}/cardomat-192.png ${SITE_DIR}/cardomat-512.png
          ${WEB_DIR}/service_worker.js ${WEB_DIR}/site.cmake
  COMMENT "The service worker and the compressed copies")

# The window test's probe in a page of its own, for the browser tests (not part of the site).
web_program(window_probe ${CMAKE_BINARY_DIR}/probe probe.html tests/window/window_probe.cpp)

# The strength bench for Node, one process: the CPU of the computers' decisions in
# WebAssembly (bench/strength/web_decisions.sh).
add_executable(cardomat_strength_web bench/strength/bench_hand.cpp bench/strength/strength_bench.cpp)
target_include_directories(cardomat_strength_web PRIVATE bench)
target_link_libraries(cardomat_strength_web PRIVATE cardomat)
target_link_options(cardomat_strength_web PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sWASM_ASYNC_COMPILATION=0
                    -sEXIT_RUNTIME=1)
set_target_properties(cardomat_strength_web PROPERTIES SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
set_target_properties(cardomat_strength_web PROPERTIES EXCLUDE_FROM_ALL TRUE)
