# The program Tilbex.scr (programs/scr/): the Windows screen saver module, its
# Windows-side tests and their helpers. The screen-saver library layer
# (tilbex_win) joins programs/scr/ with the layers' Windows rooms (ui/win,
# exhibition/win, buffers/win, settings/win, collection/win).
# Only in the cross build (the windows preset); the native build ignores it.
if(NOT WIN32)
  return()
endif()

enable_language(RC)

# The product facts live in settings/ProductValues.h (shared with the version
# resource); the contribution page is a setting of the build.
# Point it at a gallery's /contribute (tilbex gallery serve), for example
# -DTILBEX_CONTRIBUTION_URL=http://gallery.example.net:8080/contribute; the
# default is a placeholder until the project has a public host.
set(TILBEX_CONTRIBUTION_URL "https://www.example.org/tilbex/contribute" CACHE STRING
    "Page that receives the paintings users send from the script editor (a gallery's /contribute)")
# The editor reads the address into 260 characters: a longer one would be cut.
string(LENGTH "${TILBEX_CONTRIBUTION_URL}" contribution_length)
if(contribution_length GREATER_EQUAL 260)
  message(FATAL_ERROR "TILBEX_CONTRIBUTION_URL is longer than the 259 characters the editor reads")
endif()

set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/TilbexBuild.h.in ${generated}/TilbexBuild.h @ONLY)

# The files the resources are made from. Pictures that are not there yet are
# left out (an image of size 0 draws nothing); the icon has a stand-in.
set(resource_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(files_rc "// Written by the build.\n")
if(EXISTS ${resource_dir}/icon100.ico)
  string(APPEND files_rc "IDI_PRODUCT ICON \"${resource_dir}/icon100.ico\"\n")
else()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/programs/scr/placeholder-icon.py
                          ${generated}/placeholder.ico COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND files_rc "IDI_PRODUCT ICON \"${generated}/placeholder.ico\"\n")
endif()
if(EXISTS ${resource_dir}/cursor7936.cur)
  string(APPEND files_rc "IDR_CURSOR_HAND CURSOR \"${resource_dir}/cursor7936.cur\"\n")
endif()
set(script_ids prelude IDR_SCRIPT_PRELUDE collection IDR_SCRIPT_COLLECTION sample IDR_SCRIPT_SAMPLE)
set(resource_files)
while(script_ids)
  list(POP_FRONT script_ids name id)
  if(EXISTS ${resource_dir}/${name}.tbs)
    string(APPEND files_rc "${id} RT_SCRIPT \"${resource_dir}/${name}.tbs\"\n")
    list(APPEND resource_files ${resource_dir}/${name}.tbs)
  endif()
endwhile()
file(GLOB bitmaps CONFIGURE_DEPENDS ${resource_dir}/bitmaps/*.bmp)
foreach(bitmap IN LISTS bitmaps)
  get_filename_component(name ${bitmap} NAME_WE)
  if(name MATCHES "^([0-9]+)")
    string(APPEND files_rc "${CMAKE_MATCH_1} BITMAP \"${bitmap}\"\n")
    list(APPEND resource_files ${bitmap})
  endif()
endforeach()
file(GLOB pages CONFIGURE_DEPENDS ${resource_dir}/pages/*)
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  # The name unquoted: the resource compiler joins a quoted name to the quoted
  # file name of the line before. Page names are plain (letters, digits, "-", ".").
  string(APPEND files_rc "${name} 23 \"${page}\"\n")
  list(APPEND resource_files ${page})
endforeach()
file(CONFIGURE OUTPUT ${generated}/TilbexFiles.rc CONTENT "${files_rc}")

set(module_rc ${resource_dir}/Tilbex.rc)
set_source_files_properties(${module_rc} PROPERTIES
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/settings/ProductValues.h;${generated}/TilbexBuild.h;${generated}/TilbexFiles.rc;${resource_dir}/resource.h;${resource_files}")

# Everything Windows-only except the program entry, so that the tests link it too.
file(GLOB win_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/programs/scr/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/buffers/win/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/win/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/settings/win/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/collection/win/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/exhibition/win/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/win/*.cpp)
list(REMOVE_ITEM win_sources ${CMAKE_CURRENT_SOURCE_DIR}/programs/scr/WinMain.cpp)
add_library(tilbex_win STATIC ${win_sources})
target_include_directories(tilbex_win PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${generated})
target_compile_definitions(tilbex_win PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
# DirectDraw is loaded at run time; only system libraries are linked.
target_link_libraries(tilbex_win PUBLIC tilbex_core comctl32 gdi32 user32 advapi32 version shell32 ole32 oleaut32 uuid)

function(tilbex_add_resources target)
  target_sources(${target} PRIVATE ${module_rc})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${resource_dir} ${generated})
endfunction()

add_executable(Tilbex WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/programs/scr/WinMain.cpp)
set_target_properties(Tilbex PROPERTIES SUFFIX ".scr")
target_link_libraries(Tilbex PRIVATE tilbex_win)
# The shipped module carries no symbol table.
target_link_options(Tilbex PRIVATE $<$<CONFIG:Release>:-s>)
tilbex_add_resources(Tilbex)

# The Windows-side tests run under Wine; GoogleTest is built from source with
# this toolchain.
option(TILBEX_WIN_TESTS "Build the Windows-side tests" ON)
set(TILBEX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree built for the Windows tests")
if(TILBEX_WIN_TESTS AND EXISTS ${TILBEX_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TILBEX_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  file(GLOB win_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/*.cpp)
  add_executable(TilbexTests ${win_test_sources})
  target_link_libraries(TilbexTests PRIVATE tilbex_win gtest gtest_main)
  target_compile_definitions(TilbexTests PRIVATE TILBEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tilbex_add_resources(TilbexTests)

  # Helper programs of the end-to-end tests, one per file.
  file(GLOB win_helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/win/helpers/*.cpp)
  foreach(helper IN LISTS win_helpers)
    get_filename_component(name ${helper} NAME_WE)
    add_executable(${name} ${helper})
    target_link_libraries(${name} PRIVATE tilbex_win)
    tilbex_add_resources(${name})
  endforeach()
endif()
