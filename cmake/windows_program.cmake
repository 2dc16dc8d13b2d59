# The Windows program: a windowed (GUI) program with its icon, manifest and version inside, linked so
# that it needs no MinGW DLL; and the zip it ships in (krast.exe, SOUND, README.txt, LICENSES).
set(windows_dir ${PROJECT_SOURCE_DIR}/resources/windows)
set(KRAST_ICON_FILE ${PROJECT_SOURCE_DIR}/resources/icon/krast.ico)
set(KRAST_MANIFEST_FILE ${CMAKE_BINARY_DIR}/krast.manifest)
configure_file(${windows_dir}/krast.manifest.in ${KRAST_MANIFEST_FILE} @ONLY)
configure_file(${windows_dir}/krast.rc.in ${CMAKE_BINARY_DIR}/krast.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/krast.rc PROPERTIES
  OBJECT_DEPENDS "${KRAST_ICON_FILE};${KRAST_MANIFEST_FILE}")
target_sources(krast PRIVATE ${CMAKE_BINARY_DIR}/krast.rc)
set_target_properties(krast PROPERTIES WIN32_EXECUTABLE ON)
# libgcc, libstdc++ and winpthread go into the program.
target_link_options(krast PRIVATE -static)

# The zip: the program and its SOUND folder (tools/sound) at the top, the read-me and the licences.
configure_file(${windows_dir}/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
get_filename_component(sdl2_prefix ${SDL2_DIR}/../../.. ABSOLUTE)
set(licence_files
  "${sdl2_prefix}/share/licenses/SDL2/LICENSE.txt:SDL2.txt"
  "${sdl2_prefix}/share/licenses/SDL2/debian-copyright:SDL2-debian-copyright.txt"
  "/usr/share/doc/libcli11-dev/copyright:CLI11.txt"
  "/usr/share/doc/nlohmann-json3-dev/copyright:nlohmann-json.txt"
  "/usr/share/doc/libstb-dev/copyright:stb.txt"
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright:mingw-w64.txt"
  "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright:gcc-runtime.txt"
  "/usr/share/common-licenses/GPL-2:GPL-2.txt"
  "${PROJECT_SOURCE_DIR}/resources/CREDITS.md:CREDITS.txt")
foreach(entry ${licence_files})
  string(REGEX MATCH "^(.*):([^:]*)$" matched "${entry}")
  if(NOT EXISTS "${CMAKE_MATCH_1}")
    message(FATAL_ERROR "${CMAKE_MATCH_1} is missing: install the packages of tools/dev/debian-packages.txt")
  endif()
  install(FILES "${CMAKE_MATCH_1}" DESTINATION LICENSES RENAME "${CMAKE_MATCH_2}")
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME krast-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
