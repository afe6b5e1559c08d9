# The painters and effects turn computed reals into bytes and indices; under the
# sanitizers also check that no such conversion ever gets a value out of range
# (a number that is not finite, or too large for the integer type).
if(TILBEX_SANITIZE AND NOT MSVC)
  file(GLOB engine_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp)
  set_property(SOURCE ${engine_sources} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=float-cast-overflow)
endif()
# The frame kernels' preconditions (engine/KernelChecks.h) are checked under
# either sanitizer and compiled away in the optimised builds.
if(TILBEX_SANITIZE OR TILBEX_SANITIZE_THREAD)
  target_compile_definitions(tilbex_core PUBLIC TILBEX_KERNEL_CHECKS=1)
endif()
