# The painters, effects and builders run in every frame or at every compile:
# optimise them fully (loop vectorisation and unrolling) in the optimised
# native builds. The Windows release build is optimised so already.
if(NOT MSVC)
  file(GLOB engine_speed_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp)
  set_property(SOURCE ${engine_speed_sources} APPEND PROPERTY COMPILE_OPTIONS
               $<$<CONFIG:RelWithDebInfo>:-O3>)
endif()
