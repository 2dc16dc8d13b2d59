# The compiler warnings every build of ours asks for; with KRAST_WERROR (the test command sets it) they stop it.
option(KRAST_WERROR "Treat compiler warnings as errors" OFF)
set(KRAST_WARNING_FLAGS -Wall -Wextra)
if(KRAST_WERROR)
  list(APPEND KRAST_WARNING_FLAGS -Werror)
endif()
add_compile_options(${KRAST_WARNING_FLAGS})
