# Where `cmake --install` puts the program and its sounds, and the way from the one to the other that
# the program searches (shell/data_files.cpp). The default suits a home or /usr/local install;
# KRAST_DEBIAN_LAYOUT is the Debian package's: /usr/games and /usr/share/games/krast.
option(KRAST_DEBIAN_LAYOUT "Install as the Debian package does (games, share/games/krast, its documents)" OFF)
if(KRAST_DEBIAN_LAYOUT)
  set(KRAST_INSTALL_BINDIR games)
  set(KRAST_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/krast)
else()
  set(KRAST_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KRAST_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/krast)
endif()
file(RELATIVE_PATH KRAST_DATA_FROM_PROGRAM /prefix/${KRAST_INSTALL_BINDIR} /prefix/${KRAST_INSTALL_DATADIR})
