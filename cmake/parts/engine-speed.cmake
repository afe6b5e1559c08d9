# The painters, effects and builders run in every frame or at every compile:
# optimise them fully in the optimised builds. -O3 adds loop vectorisation and
# unrolling to the native build (the Windows release build has it already);
# -fno-trapping-math lets the compiler turn choices between reals into
# vector selects. Neither changes a result: the engine never enables
# floating-point traps, and the operations and their order stay as written.
# -ffp-contract=off keeps a product and a sum two roundings where the
# processor has fused multiply-add (g++ would contract them in C++ even in
# its ISO modes), so that every processor paints the same maps.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  file(GLOB engine_speed_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp)
  set_property(SOURCE ${engine_speed_sources} APPEND PROPERTY COMPILE_OPTIONS
               $<$<CONFIG:RelWithDebInfo>:-O3> $<$<CONFIG:Release,RelWithDebInfo>:-fno-trapping-math> -ffp-contract=off)
endif()
