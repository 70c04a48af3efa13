# The site's last steps after the program is linked: the service worker, whose cache is
# named after the site's files, and gzip copies of the large files for servers that send
# them as they are.
#   cmake -DSITE_DIR=... -DWORKER=service_worker.js -P site.cmake
set(files index.html crdmtcga.js crdmtcga.wasm CRDMTCGA.DOC manifest.webmanifest cardomat.png
          cardomat-192.png cardomat-512.png)
set(listing "")
set(SITE_FILES "'./'")
foreach(name ${files})
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  string(APPEND SITE_FILES ", '${name}'")
endforeach()
string(SHA256 hash "${listing}")
string(SUBSTRING ${hash} 0 16 short)
set(CACHE_NAME "cardomat-${short}")
configure_file(${WORKER} ${SITE_DIR}/sw.js @ONLY)
foreach(name crdmtcga.wasm crdmtcga.js CRDMTCGA.DOC)
  execute_process(COMMAND gzip -9 -n -k -f ${SITE_DIR}/${name} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${name}")
  endif()
endforeach()
