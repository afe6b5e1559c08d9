# The portable core holds no platform code (tools/check-portable-core.sh),
# and the check names exactly the files that break it in a small tree of its
# own: the two outside the rooms, not the rooms, not compiler checks.
add_test(NAME PortableCore.NoPlatformCode
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-portable-core.sh ${CMAKE_SOURCE_DIR})
add_test(NAME PortableCore.CheckNamesEachFile
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-portable-core.sh ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/portable-core)
set_tests_properties(PortableCore.CheckNamesEachFile PROPERTIES PASS_REGULAR_EXPRESSION
                     "at start\\):\nbuffers/Header.h:3:#include <sys/mman.h>\nengine/Conditional.cpp:3:#if defined\\(__linux__\\)\n$")
