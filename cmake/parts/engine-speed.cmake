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
# The SGA plasma's frame loop is one short vector loop (36 bytes). Where the
# link happens to put it across a 64-byte line, this processor fetches it at
# about half speed: measured 0.117 against 0.067 ns a pixel at 1920 x 1080
# on one core (AVX-512 x86-64, GCC 12), the same code 32 bytes apart after an
# unrelated change elsewhere. Its loops start on a line wherever it lands.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/SGAPainter.cpp APPEND PROPERTY COMPILE_OPTIONS
               -falign-loops=64)
endif()
# The map builders' per-processor builds (engine/VectorClones.h), chosen at
# each call: GCC on x86, natively and in both Windows modules (the 32-bit
# one's scalar doubles are SSE2's, cmake/mingw-i686.cmake).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i686)$")
  target_compile_definitions(tilbex_core PUBLIC TILBEX_VECTOR_BUILDS=1)
endif()
