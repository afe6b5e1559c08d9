# The program tilbex (programs/tilbex/): the command-line tool, its commands
# (a table in CommandTable.cpp), its films and GIFs (film/), the gallery
# server's commands (server/) and its window (window/: SDL2, the XScreenSaver
# hack, --watch; nowindow/ stands in where SDL2 is missing). Native builds
# only; pictures are written with libpng, the gallery server speaks HTTP with
# cpp-httplib.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

find_package(PNG REQUIRED)
# Everything of the tool but its entry and its window, so that the tests link
# the recording and picture parts they check.
file(GLOB TILBEX_TOOL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/film/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/server/*.cpp)
list(REMOVE_ITEM TILBEX_TOOL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/main.cpp)
add_library(tilbex_tool_parts STATIC ${TILBEX_TOOL_SOURCES})
target_link_libraries(tilbex_tool_parts PUBLIC tilbex_frontend tilbex_core tilbex_posix PNG::PNG
                      tilbex_gallery PkgConfig::HTTPLIB)

add_executable(tilbex ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/main.cpp)
target_link_libraries(tilbex PRIVATE tilbex_tool_parts)
set_target_properties(tilbex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
include(GNUInstallDirs)
install(TARGETS tilbex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The window: SDL2 for the window and its events, SDL2_ttf for the captions,
# Xlib for the X conventions of screen savers (the root window, a window
# handed over by its id), MIT-SHM (libXext) to put frames into X windows
# through shared memory. Without SDL2 the tool is built without a window.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_TTF QUIET IMPORTED_TARGET SDL2_ttf)
endif()
find_package(X11 QUIET)

# The libraries are not linked: the tool opens them when it first opens a
# window (programs/tilbex/window/WindowLibraries.cpp), so that the commands
# without one start without loading them. Only their headers are used here.
function(tilbex_window_headers imported)
  target_include_directories(tilbex PRIVATE $<TARGET_PROPERTY:${imported},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(tilbex PRIVATE $<TARGET_PROPERTY:${imported},INTERFACE_COMPILE_OPTIONS>)
endfunction()

if(SDL2_FOUND)
  file(GLOB TILBEX_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/window/*.cpp)
  target_sources(tilbex PRIVATE ${TILBEX_WINDOW_SOURCES})
  tilbex_window_headers(PkgConfig::SDL2)
  target_link_libraries(tilbex PRIVATE ${CMAKE_DL_LIBS})
  if(SDL2_TTF_FOUND)
    tilbex_window_headers(PkgConfig::SDL2_TTF)
    target_compile_definitions(tilbex PRIVATE TILBEX_HAVE_TTF=1)
  else()
    message(STATUS "SDL2_ttf not found: the viewer is built without captions (Debian: libsdl2-ttf-dev)")
  endif()
  if(X11_FOUND)
    tilbex_window_headers(X11::X11)
    target_compile_definitions(tilbex PRIVATE TILBEX_HAVE_X11=1)
    if(X11_Xext_FOUND)
      tilbex_window_headers(X11::Xext)
      target_compile_definitions(tilbex PRIVATE TILBEX_HAVE_XSHM=1)
    endif()
  endif()
else()
  message(STATUS "SDL2 not found: tilbex is built without its window (Debian: libsdl2-dev)")
  target_sources(tilbex PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/programs/tilbex/nowindow/NoWindow.cpp)
endif()
