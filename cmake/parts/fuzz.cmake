# The libFuzzer target over the script compiler (clang only: preset "fuzz").
option(TILBEX_FUZZ "Build the libFuzzer target" OFF)
if(TILBEX_FUZZ)
  add_executable(script_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/ScriptFuzzer.cpp)
  target_compile_definitions(script_fuzzer PRIVATE TILBEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(script_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(script_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(script_fuzzer PRIVATE tilbex_core)
endif()
