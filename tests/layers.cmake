# Every include points down the layers (tools/check-layers.sh): the tree
# itself, and a small tree with an include of each wrong kind, which the
# check must name and fail on.
find_program(TILBEX_BASH bash)
if(TILBEX_BASH)
  add_test(NAME Layers.IncludesPointDown
           COMMAND ${TILBEX_BASH} ${CMAKE_SOURCE_DIR}/tools/check-layers.sh ${CMAKE_SOURCE_DIR})
  add_test(NAME Layers.AnIncludeThatPointsUpIsNamed
           COMMAND ${TILBEX_BASH} -c [=[out=$(bash "$1" "$2"); status=$?
                                        [ $status -eq 1 ] && [ "$out" = "$(cat "$2/expected.txt")" ] ||
                                        { echo "status $status, said:"; echo "$out"; exit 1; }]=]
                   check ${CMAKE_SOURCE_DIR}/tools/check-layers.sh ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/layers)
endif()
