# The front-end layer is a library of its own above the core.
if(TARGET test_frontend AND TARGET tilbex_frontend)
  target_link_libraries(test_frontend PRIVATE tilbex_frontend)
endif()
