# The command-line tool tilbex: checks and renders painting scripts and runs
# the show without a window. Native builds only; pictures are written with libpng.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

find_package(PNG REQUIRED)
file(GLOB TILBEX_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/tilbex/*.cpp)
add_executable(tilbex ${TILBEX_TOOL_SOURCES})
target_link_libraries(tilbex PRIVATE tilbex_core tilbex_posix PNG::PNG)
# The gallery server (tilbex gallery): its rules and store, and the HTTP library.
target_link_libraries(tilbex PRIVATE tilbex_gallery PkgConfig::HTTPLIB)
set_target_properties(tilbex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
include(GNUInstallDirs)
install(TARGETS tilbex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
