# krast_embed_file(SOURCES_VAR INPUT SYMBOL): adds a build step that writes INPUT's bytes as the C++ array
# SYMBOL (and SYMBOLSize), and appends the generated source to the list SOURCES_VAR.
set(KRAST_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file_script.cmake)

function(krast_embed_file sources_var input symbol)
  get_filename_component(name ${input} NAME)
  string(MAKE_C_IDENTIFIER ${name} name)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/embedded_${name}.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${generated} -DSYMBOL=${symbol} -P ${KRAST_EMBED_SCRIPT}
    DEPENDS ${input} ${KRAST_EMBED_SCRIPT}
    COMMENT "Embedding ${name}")
  set(${sources_var} ${${sources_var}} ${generated} PARENT_SCOPE)
endfunction()
