# Cross-compiling the Windows module with mingw-w64 for 64-bit Windows (x64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TILBEX_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
