# The Debian package, made by `cpack -G DEB` in a build configured as
# scripts/package.sh does: the program in /usr/games, as Debian keeps games,
# everything else under /usr/share.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quindle-golf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quindle Golf developers <developers@quindle-golf.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mini-golf on holes anyone can write and share")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A single-player 3D mini-golf game in a window of its own: four holes, and\n\
any hole a player writes as a small text file.\n\
Turn the view and the putter with the arrow keys, swing the putter with the\n\
mouse and strike the ball; it rolls and bounces over ramps, slopes, a raised\n\
bowl and a chute. Rest the ball on the cup to win.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, with the versions that the build machine's
# have, worked out by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program needs that no library it links names, so dpkg-shlibdeps
# cannot see it: SDL opens OpenGL's libraries itself at run time, libGL.so.1
# (libgl1, which brings Mesa's GLX driver) for the window on X11 and
# libEGL.so.1 (libegl1, Mesa's EGL) on Wayland; the text on screen needs a
# font. SDL's other libraries opened at run time serve what the game never
# asks for (OpenGL ES, Vulkan) or come with every Debian system (libudev1);
# SDL2_ttf links every library it uses.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripped as Debian strips its own programs: the compiler's .comment and
# the .note section carry nothing the program needs.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quindle-golf\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUINDLE_WINDOW_PROGRAM_DIR}/quindle-golf-window\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
