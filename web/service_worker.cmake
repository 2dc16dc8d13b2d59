# Writes the service worker of the built site: the list of every file in it and a cache name made of
# the version and a hash of those files, so any change of the game gives a new worker and a new cache.
# cmake -DSITE_DIR=... -DTEMPLATE=service_worker.js.in -DVERSION=... -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(hashes "")
set(KRAST_CACHED_FILES "'./'")
foreach(file ${files})
  file(SHA256 "${SITE_DIR}/${file}" hash)
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND KRAST_CACHED_FILES ",\n  '${file}'")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING "${site_hash}" 0 16 site_hash)
set(KRAST_CACHE_NAME "${VERSION}-${site_hash}")
configure_file("${TEMPLATE}" "${SITE_DIR}/service_worker.js.part" @ONLY)
file(RENAME "${SITE_DIR}/service_worker.js.part" "${SITE_DIR}/service_worker.js")
