# `cpack -G DEB` in the build folder makes a Debian package of the installed
# layout (prefix /usr), its run-time dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <developers@velmora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ball puzzle on a hexagon board")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.org/")
# CPack puts the summary first and indents the body, paragraphs kept apart.
set(CPACK_PACKAGE_DESCRIPTION "Velmora is a single-player ball puzzle. Move a ball along a free path on a
hexagon-shaped board; three or more balls of one colour in a row on any of
the three axes explode, score and make the cells beneath them one step
cleaner. A level is won when every cell is clean and lost when the board
fills up.

One hundred levels, jokers, colour-strike and blast balls, spare lives, a
top-seven score table, a game kept across restarts, a help book, music and
sound effects.")
# Debian keeps games in /usr/games: the package moves the program there from
# bin/ (one level below the prefix either way, so it still finds its data).
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
endif()
include(CPack)
