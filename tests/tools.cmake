# The command-line tool is tested through its real command line: the test
# program is told where the built binary is, and is built after it.
if(TARGET test_tools AND TARGET tilbex)
  add_dependencies(test_tools tilbex)
  target_compile_definitions(test_tools PRIVATE TILBEX_TOOL="$<TARGET_FILE:tilbex>"
                             TILBEX_HACK_PAGE="${CMAKE_BINARY_DIR}/xscreensaver/tilbex.xml")
  if(TARGET tilbex_hack_page)
    add_dependencies(test_tools tilbex_hack_page)
  endif()
endif()
