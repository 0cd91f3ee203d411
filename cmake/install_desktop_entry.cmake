# Runs at install time: writes the desktop entry for the prefix being
# installed to and installs it into share/applications.
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${QUINDLE_${dir}}")
    set(full_${dir} "${QUINDLE_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${QUINDLE_${dir}}")
  endif()
endforeach()
set(QUINDLE_INSTALLED_PROGRAM "${full_BINDIR}/quindle-golf")
configure_file("${QUINDLE_DESKTOP_TEMPLATE}" "${QUINDLE_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE FILES "${QUINDLE_DESKTOP_FILE}")
