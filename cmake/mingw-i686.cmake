# Cross-compiling the Windows module with mingw-w64 for 32-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TILBEX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
# Scalar doubles in SSE2 registers rather than on the x87, whose 80-bit
# registers round the compile-time maps' sums and products otherwise than
# the 64-bit module and the native tool do, so that the same painting gave
# other pixels here. Every processor that Windows 8 and later run on has SSE2
# (those versions require it); it leaves out the Pentium III, Athlon XP and
# older processors.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
