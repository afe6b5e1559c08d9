# Sourced by the suites that open windows: a virtual X display of their own.
# start_virtual_display FILE SCREEN-OPTIONS...: starts Xvfb with those screens
# on a display it chooses (written to FILE), sets xvfb to its process and,
# once it is up, exports DISPLAY (and unsets the variables of other displays).
start_virtual_display() {
  local file=$1; shift
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$file")
  unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW
}
