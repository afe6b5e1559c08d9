# The gap between two paintings of a walk, made in turn or ahead
# (bench/walk/), run by hand on one core.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
add_executable(tilbex_walk_gap ${CMAKE_CURRENT_SOURCE_DIR}/bench/walk/WalkGap.cpp)
target_link_libraries(tilbex_walk_gap PRIVATE tilbex_core tilbex_posix)
