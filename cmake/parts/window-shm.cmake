# The viewer puts its frames into X windows through shared memory (MIT-SHM,
# in libXext) where the library is there; without it through SDL.
if(NOT WIN32 AND TARGET tilbex AND SDL2_FOUND AND X11_FOUND AND X11_Xext_FOUND)
  tilbex_window_headers(X11::Xext)
  target_compile_definitions(tilbex PRIVATE TILBEX_HAVE_XSHM=1)
endif()
