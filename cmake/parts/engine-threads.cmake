# The worker pool reads and sets thread priorities: the Windows form of that
# is part of the core in the Windows build (the core itself stays free of
# windows.h everywhere else).
if(WIN32)
  target_sources(tilbex_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine/win/ThreadPriority.cpp)
endif()
