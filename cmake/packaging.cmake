# Installing the Linux build, and its Debian package (cpack -G DEB). The programs go to bin/;
# the bare player, which slideshow-pack embeds shows into, to lib/slideshow/, and the web
# player to share/slideshow/, where the installed slideshow-pack looks for them.
install(TARGETS slideshow slideshow-pack mpadec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS slideshow-bare RUNTIME DESTINATION lib/slideshow)
# The web player (built by build-web.sh in its own tree), which the installed slideshow-pack
# puts into pages (export-html) and sites (export-site); left out when it was not built.
install(FILES ${SLIDESHOW_WEB_PLAYER} DESTINATION ${CMAKE_INSTALL_DATADIR}/slideshow OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slideshow)
set(CPACK_PACKAGE_VENDOR "The slideshow developers")
set(CPACK_PACKAGE_CONTACT "The slideshow developers <slideshow@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-contained slide-show player")
# The lines below the summary; cpack indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A slide show is one package file, or one executable that carries it: JPEG
slides, each with an optional caption and an optional MPEG audio clip, with
the slide size, the delay and the window title. This package holds the
desktop player (Qt and SDL), slideshow-pack to make, check, extract and embed
shows, and mpadec, the player's MPEG audio decoder as a command-line tool.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies come from the binaries (dpkg-shlibdeps), but for SDL: the player
# loads it when the first clip plays (its audio device functions, there since SDL 2.0.0),
# so no binary names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.0)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")
include(CPack)
