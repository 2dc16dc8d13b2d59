# The SDL2 window host, included by shell/CMakeLists.txt: its core (no SDL, tested headless), the SDL
# parts, and the window entry of the krast program. Without KRAST_WINDOW the program gets a stand-in.
if(NOT KRAST_WINDOW)
  target_sources(krast PRIVATE window_stub.cpp)
  return()
endif()

find_package(SDL2 REQUIRED)

# The menu bar's glyph strip and its character list, embedded in the program.
set(menu_dir ${PROJECT_SOURCE_DIR}/resources/menu)
set(embedded_menu ${CMAKE_CURRENT_BINARY_DIR}/menu_glyphs_data.cpp)
set(embed_script ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake)
add_custom_command(
  OUTPUT ${embedded_menu}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${menu_dir}/menu_glyphs.png -DOUTPUT=${embedded_menu}.png.cpp
          -DSYMBOL=kMenuGlyphsPng -P ${embed_script}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${menu_dir}/menu_glyphs.txt -DOUTPUT=${embedded_menu}.txt.cpp
          -DSYMBOL=kMenuGlyphChars -P ${embed_script}
  COMMAND ${CMAKE_COMMAND} -E cat ${embedded_menu}.png.cpp ${embedded_menu}.txt.cpp > ${embedded_menu}
  DEPENDS ${menu_dir}/menu_glyphs.png ${menu_dir}/menu_glyphs.txt ${embed_script}
  COMMENT "Embedding the menu glyphs")

add_library(krast_window_core STATIC
  canvas.cpp
  data_files.cpp
  held_keys.cpp
  host_signals.cpp
  menu_bar.cpp
  menu_glyphs.cpp
  sound_bank.cpp
  screenshot_key.cpp
  window_layout.cpp
  window_platform.cpp
  window_scaling.cpp
  ${embedded_menu}
)
target_include_directories(krast_window_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(krast_window_core PUBLIC krast_game)

add_library(krast_window STATIC
  gamepad.cpp
  sdl_sound_output.cpp
  window_comforts.cpp
  window_host.cpp
  x11_errors.cpp
)
find_package(X11 REQUIRED)  # only to keep a harmless error at quit from ending the program
target_link_libraries(krast_window PUBLIC krast_window_core SDL2::SDL2 PRIVATE X11::X11)

target_sources(krast PRIVATE window_main.cpp)
target_link_libraries(krast PRIVATE krast_window)

# The desktop entry, the icon and the sounds beside the installed program.
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/krast.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/krast.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
