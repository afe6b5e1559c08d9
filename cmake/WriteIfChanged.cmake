# Writes `content` to `path` only when it differs from what the file holds,
# so that generated sources recompile only when they really change.
function(tilbex_write_if_changed path content)
  set(previous "")
  if(EXISTS "${path}")
    file(READ "${path}" previous)
  endif()
  if(NOT previous STREQUAL content)
    file(WRITE "${path}" "${content}")
  endif()
endfunction()
