# What `cmake --install` puts under the prefix: the command and the window
# program it starts, the club's
# picture and the sounds in the game's data folder (where the program finds
# them from its own folder), the icons, the manual page, the AppStream metadata and a desktop
# entry.

install(TARGETS quindle-golf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quindle-golf-window RUNTIME DESTINATION ${QUINDLE_WINDOW_PROGRAM_DIR})
# The picture, the sounds and the icons are made in the build folder by tools/.
install(FILES ${CMAKE_BINARY_DIR}/club.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/quindle-golf)
install(DIRECTORY ${CMAKE_BINARY_DIR}/sounds DESTINATION ${CMAKE_INSTALL_DATADIR}/quindle-golf)
install(DIRECTORY ${CMAKE_BINARY_DIR}/holes DESTINATION ${CMAKE_INSTALL_DATADIR}/quindle-golf)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page, compressed as the distribution keeps them (no name or
# time stamp inside, so that the same page gives the same bytes).
configure_file(${PROJECT_SOURCE_DIR}/docs/quindle-golf.6.in ${CMAKE_BINARY_DIR}/quindle-golf.6 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/quindle-golf.6.gz
  COMMAND gzip -9 -n -k -f ${CMAKE_BINARY_DIR}/quindle-golf.6
  DEPENDS ${CMAKE_BINARY_DIR}/quindle-golf.6
  COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/quindle-golf.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/quindle-golf.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The copyright notice and the change log, where Debian keeps them for every
# package, and the replay's and the course file's formats, which the manual
# page points to; the log and the formats, over the 4 kB that Debian keeps
# uncompressed there, compressed as the manual page is.
foreach(document changelog replay-format.md course-format.md)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${document}.gz
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/${document} > ${CMAKE_BINARY_DIR}/${document}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${document}
    COMMENT "Compressing docs/${document}")
endforeach()
add_custom_target(documents ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/replay-format.md.gz
  ${CMAKE_BINARY_DIR}/course-format.md.gz)
install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        ${CMAKE_BINARY_DIR}/replay-format.md.gz ${CMAKE_BINARY_DIR}/course-format.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quindle-golf)

set(QUINDLE_APPSTREAM_ID io.github.quindlegolf.quindlegolf)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${QUINDLE_APPSTREAM_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/${QUINDLE_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QUINDLE_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The entry names the program by its absolute path, so it is written at
# install time, when the prefix given to `cmake --install --prefix` is known.
install(CODE "
  set(QUINDLE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUINDLE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(QUINDLE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/quindle-golf.desktop.in\")
  set(QUINDLE_DESKTOP_FILE \"${CMAKE_CURRENT_BINARY_DIR}/quindle-golf.desktop\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake)
