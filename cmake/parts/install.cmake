# What `cmake --install` puts where (GNU layout; DESTDIR is honoured): the
# tool and its manual page, the XScreenSaver hack and its settings page, the
# desktop entries, the icon, shell completion and, when given, the web player
# that `tilbex export` uses.
# (The tool's own rule is in program-tilbex.cmake, where the target is made; this
# part is read before it, so the tool is named here, not looked for.)
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

# Debian's hacks live in /usr/libexec/xscreensaver and their settings pages
# in /usr/share/xscreensaver/config, the only folder XScreenSaver reads them
# from: an install under /usr/local names it here.
set(TILBEX_HACK_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
    "Folder of the XScreenSaver hacks (relative to the prefix, or absolute)")
set(TILBEX_HACK_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config" CACHE STRING
    "Folder of XScreenSaver's settings pages (relative to the prefix, or absolute)")
set(TILBEX_PLAYER_FILE "" CACHE FILEPATH
    "The web build's player.html, installed for 'tilbex export' (empty: none)")

# The settings page lists every painting of the museum built into the tool.
set(TILBEX_HACK_PAGE ${CMAKE_BINARY_DIR}/xscreensaver/tilbex.xml)
add_custom_command(
  OUTPUT ${TILBEX_HACK_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/xscreensaver/home
  COMMAND ${CMAKE_COMMAND} -E env TILBEX_HOME=${CMAKE_BINARY_DIR}/xscreensaver/home
          $<TARGET_FILE:tilbex> settings --xscreensaver > ${TILBEX_HACK_PAGE}
  DEPENDS tilbex
  COMMENT "Writing XScreenSaver's settings page of the museum"
  VERBATIM)
add_custom_target(tilbex_hack_page ALL DEPENDS ${TILBEX_HACK_PAGE})

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/tilbex.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TILBEX_HACK_PAGE} DESTINATION ${TILBEX_HACK_CONFIG_DIR})

# The hack is a link to the tool, relative where both are under the prefix,
# so that the installed tree can be moved (and packaged) whole.
if(IS_ABSOLUTE "${TILBEX_HACK_DIR}")
  set(hack_link "${CMAKE_INSTALL_FULL_BINDIR}/tilbex")
else()
  file(RELATIVE_PATH hack_link "/prefix/${TILBEX_HACK_DIR}" "/prefix/${CMAKE_INSTALL_BINDIR}/tilbex")
endif()
install(CODE "
  set(dir \"\$ENV{DESTDIR}${TILBEX_HACK_DIR}\")
  if(NOT IS_ABSOLUTE \"${TILBEX_HACK_DIR}\")
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TILBEX_HACK_DIR}\")
  endif()
  file(MAKE_DIRECTORY \"\${dir}\")
  message(STATUS \"Installing: \${dir}/tilbex -> ${hack_link}\")
  file(CREATE_LINK \"${hack_link}\" \"\${dir}/tilbex\" SYMBOLIC)
")

set(desktop ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/tilbex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/tilbex-screensaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers
        RENAME tilbex.desktop)
foreach(size 16 32)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/tilbex-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tilbex.png)
endforeach()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/completion/tilbex.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tilbex)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/completion/_tilbex
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
if(TILBEX_PLAYER_FILE)
  install(FILES ${TILBEX_PLAYER_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tilbex RENAME player.html)
endif()
