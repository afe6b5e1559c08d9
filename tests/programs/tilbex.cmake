# The command-line tool is tested through its real command line: the test
# program is told where the built binary is, and is built after it. Its
# recording and picture parts (films, GIF, the window's icon) are also tested
# on their own.
if(TARGET test_tilbex AND TARGET tilbex)
  add_dependencies(test_tilbex tilbex)
  target_link_libraries(test_tilbex PRIVATE tilbex_tool_parts)
  target_compile_definitions(test_tilbex PRIVATE TILBEX_TOOL="$<TARGET_FILE:tilbex>"
                             TILBEX_HACK_PAGE="${CMAKE_BINARY_DIR}/xscreensaver/tilbex.xml")
  if(TARGET tilbex_hack_page)
    add_dependencies(test_tilbex tilbex_hack_page)
  endif()
endif()
