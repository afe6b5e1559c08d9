# What a POSIX system hands the core (the settings folder, script files, the
# thread priority, huge-page blocks), from the posix/ rooms beside each core
# folder: linked by the native programs, the page's module and the tests,
# which call installPosixBackends() at start. The Windows build uses its
# win/ rooms instead.
if(WIN32)
  return()
endif()

set(TILBEX_POSIX_SOURCES)
foreach(folder IN LISTS CORE_FOLDERS)
  file(GLOB posix_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/posix/*.cpp)
  list(APPEND TILBEX_POSIX_SOURCES ${posix_sources})
endforeach()
add_library(tilbex_posix STATIC ${TILBEX_POSIX_SOURCES})
target_link_libraries(tilbex_posix PUBLIC tilbex_core)
