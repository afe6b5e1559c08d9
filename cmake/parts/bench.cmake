# Benchmarks (Google Benchmark from Debian). Built by the native presets.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
    if(bench_sources)
      add_executable(tilbex_bench ${bench_sources})
      target_link_libraries(tilbex_bench PRIVATE tilbex_core tilbex_posix benchmark::benchmark)
      # Google Benchmark's context says how its own library was built (Debian's
      # says "debug"); this says how the code measured was.
      target_compile_definitions(tilbex_bench PRIVATE TILBEX_BUILD_TYPE="$<IF:$<CONFIG:>,none,$<CONFIG>>")
    endif()
  endif()
endif()
