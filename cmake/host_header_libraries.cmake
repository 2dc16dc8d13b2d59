# In a cross build: the header-only libraries (nlohmann-json, CLI11, stb, toml++) from this machine's Debian
# packages. Their folders are linked into a folder of their own, because the cross compiler must not
# see the rest of /usr/include (this machine's C library).
set(krast_host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${krast_host_include})
foreach(library nlohmann CLI stb toml++)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: install the packages of tools/dev/debian-packages.txt")
  endif()
  file(CREATE_LINK /usr/include/${library} ${krast_host_include}/${library} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${krast_host_include})
add_library(krast_host_nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS krast_host_nlohmann_json)
add_library(krast_host_cli11 INTERFACE)
add_library(CLI11::CLI11 ALIAS krast_host_cli11)
