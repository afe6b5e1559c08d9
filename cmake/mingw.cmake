# What both Windows toolchains share, included by mingw-i686.cmake and
# mingw-x86_64.cmake once they have named the processor and the triplet.
# The posix thread model gives std::thread and std::mutex; everything is linked
# statically so that the module imports only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TILBEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TILBEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TILBEX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TILBEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
