# The per-frame kernels timed by one portable harness (bench/kernels/): a
# small library, tilbex_kernel_timing, that the web module links and the
# native tilbex_kernel_times runs, so that the two can be measured side by
# side (tools/web/kernel-times.py).
if(WIN32)
  return()
endif()
add_library(tilbex_kernel_timing STATIC ${CMAKE_CURRENT_SOURCE_DIR}/bench/kernels/KernelTimes.cpp)
target_link_libraries(tilbex_kernel_timing PUBLIC tilbex_core)
if(EMSCRIPTEN)
  # 128-bit SIMD, as the rest of the web module.
  target_compile_options(tilbex_kernel_timing PRIVATE -msimd128)
  return()
endif()
add_executable(tilbex_kernel_times ${CMAKE_CURRENT_SOURCE_DIR}/bench/kernels/main.cpp)
target_link_libraries(tilbex_kernel_times PRIVATE tilbex_kernel_timing tilbex_posix)
