# What `cmake --install` puts under the prefix: the program, the club's
# picture, and a desktop entry that starts the program in the folder holding
# the picture (the game reads "club.bmp" from its working directory).
include(GNUInstallDirs)

install(TARGETS quindle-golf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The picture is drawn into the build folder by tools/make_club_picture.
install(FILES ${CMAKE_BINARY_DIR}/club.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/quindle-golf)

# The entry names absolute paths, so it is written at install time, when the
# prefix given to `cmake --install --prefix` is known.
install(CODE "
  set(QUINDLE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUINDLE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(QUINDLE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/quindle-golf.desktop.in\")
  set(QUINDLE_DESKTOP_FILE \"${CMAKE_CURRENT_BINARY_DIR}/quindle-golf.desktop\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake)
