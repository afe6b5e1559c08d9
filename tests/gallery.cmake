# The gallery's rules and store are a library of their own beside the core.
if(TARGET test_gallery)
  target_link_libraries(test_gallery PRIVATE tilbex_gallery)
endif()
