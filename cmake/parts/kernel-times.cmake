# The per-frame kernels timed by one portable harness (bench/kernels/), built
# natively as tilbex_kernel_times and into the web module, so that the two
# can be measured side by side (tools/web/kernel-times.py).
# The web build lists it in web.cmake.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
add_executable(tilbex_kernel_times ${CMAKE_CURRENT_SOURCE_DIR}/bench/kernels/KernelTimes.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/bench/kernels/main.cpp)
target_link_libraries(tilbex_kernel_times PRIVATE tilbex_core tilbex_posix)
