# The gallery server's portable rules and store (gallery/): the forms, the
# pages, the limits and the SQLite store, tested natively; the server itself
# (cpp-httplib) and its worker processes are the tool's (programs/tilbex/server/).
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB TILBEX_GALLERY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gallery/*.cpp)
add_library(tilbex_gallery STATIC ${TILBEX_GALLERY_SOURCES})
target_include_directories(tilbex_gallery PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tilbex_gallery PUBLIC PkgConfig::SQLITE3 Threads::Threads)
