# The viewer's drawing and recording parts are tested on their own.
if(TARGET test_viewer AND TARGET tilbex_viewer_parts)
  target_link_libraries(test_viewer PRIVATE tilbex_viewer_parts)
endif()
