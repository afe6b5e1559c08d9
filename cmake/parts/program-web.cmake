# The program tilbex.js (programs/web/), the museum in a web page (preset
# "web", built with emscripten): the portable core, the front-end layer (the
# show's drawing in memory), the kernel timings and the page's glue in one
# WebAssembly module, with the page, its worker and the one-file player
# beside it in build/web/site/, a static site any web server can host.
if(NOT EMSCRIPTEN)
  return()
endif()

set(TILBEX_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# 128-bit SIMD for the whole module: the compiler vectorises the frame loops.
target_compile_options(tilbex_core PRIVATE -msimd128)
file(GLOB TILBEX_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/*.cpp)
add_executable(tilbex_web ${TILBEX_WEB_SOURCES})
target_compile_options(tilbex_web PRIVATE -msimd128)
target_link_libraries(tilbex_web PRIVATE tilbex_frontend tilbex_kernel_timing tilbex_core tilbex_posix)
# One file: the module is inlined in the script, so the page, its worker and
# an exported painting all load the same tilbex.js, also from disk.
target_link_options(tilbex_web PRIVATE -msimd128 -sMODULARIZE=1 -sEXPORT_NAME=TilbexModule
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web,worker -sSINGLE_FILE=1
                    -sFILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,HEAPU8,HEAPU32
                    -sEXPORTED_FUNCTIONS=_malloc,_free)
set_target_properties(tilbex_web PROPERTIES OUTPUT_NAME tilbex SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${TILBEX_SITE_DIR})

# The page's own files, copied as they are.
file(GLOB_RECURSE TILBEX_PAGE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/site
     ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/site/*)
set(TILBEX_PAGE_OUTPUTS)
foreach(file IN LISTS TILBEX_PAGE_FILES)
  add_custom_command(OUTPUT ${TILBEX_SITE_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/site/${file} ${TILBEX_SITE_DIR}/${file}
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/site/${file} VERBATIM)
  list(APPEND TILBEX_PAGE_OUTPUTS ${TILBEX_SITE_DIR}/${file})
endforeach()
# The script reference and the about page, as the module carries them.
file(GLOB TILBEX_REFERENCE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/resources/pages
     ${CMAKE_CURRENT_SOURCE_DIR}/resources/pages/*)
foreach(file IN LISTS TILBEX_REFERENCE_FILES)
  add_custom_command(OUTPUT ${TILBEX_SITE_DIR}/pages/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/resources/pages/${file}
                             ${TILBEX_SITE_DIR}/pages/${file}
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/pages/${file} VERBATIM)
  list(APPEND TILBEX_PAGE_OUTPUTS ${TILBEX_SITE_DIR}/pages/${file})
endforeach()
# The player of one painting with the module inlined: tilbex export and the
# page's Share put the script in.
add_custom_command(OUTPUT ${TILBEX_SITE_DIR}/player.html
                   COMMAND ${CMAKE_COMMAND} -DTILBEX_TEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/programs/web/player/player.html
                           -DTILBEX_MODULE=${TILBEX_SITE_DIR}/tilbex.js -DTILBEX_OUTPUT=${TILBEX_SITE_DIR}/player.html
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/PlayerPage.cmake
                   DEPENDS tilbex_web ${CMAKE_CURRENT_SOURCE_DIR}/programs/web/player/player.html
                           ${CMAKE_CURRENT_SOURCE_DIR}/cmake/PlayerPage.cmake
                   COMMENT "Writing the one-file player" VERBATIM)
list(APPEND TILBEX_PAGE_OUTPUTS ${TILBEX_SITE_DIR}/player.html)
add_custom_target(tilbex_site ALL DEPENDS ${TILBEX_PAGE_OUTPUTS})

# The module's tone frames against the frames looked up one pixel at a time,
# run with node by the web tests.
add_executable(tilbex_tone_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/programs/web/wasm/ToneRowsCheck.cpp)
target_compile_options(tilbex_tone_check PRIVATE -msimd128)
target_link_libraries(tilbex_tone_check PRIVATE tilbex_core)
target_link_options(tilbex_tone_check PRIVATE -msimd128 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)

# The module's attractor frames against the frames looked up one pixel at a
# time, run with node by the web tests.
add_executable(tilbex_attractor_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/programs/web/wasm/AttractorLanesCheck.cpp)
target_compile_options(tilbex_attractor_check PRIVATE -msimd128)
target_link_libraries(tilbex_attractor_check PRIVATE tilbex_core)
target_link_options(tilbex_attractor_check PRIVATE -msimd128 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
