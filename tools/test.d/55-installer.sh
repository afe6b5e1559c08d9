#!/usr/bin/env bash
# The Windows installer as a user runs it, silently, under 64-bit Wine in a
# prefix of its own: it installs both modules and an uninstaller, registers
# it, makes the museum the current screen saver when asked (/CURRENT), the
# screen saver runs from where it was put; the uninstaller removes every
# file and key and keeps the settings unless asked (/PURGE), and nothing
# is left.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

bash tools/install-deps.sh windows installer
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || { echo "installer: skipped (no 64-bit Wine, $wine64)"; exit 0; }

work=$root/build/installer
setup=$work/Tilbex-setup.exe
bash tools/installer/build.sh "$setup"

export WINEPREFIX=$work/wine WINEARCH=win64 WINELOADER=$wine64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
source tools/virtual-display.sh
source tools/test.d/lib.sh
check_pass_word=ok: check_fail_word=FAIL:
xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_quietly "$xvfb"
}
trap cleanup EXIT
start_virtual_display "$work/display" -screen 0 1024x768x24
"$wine64" wineboot --init >/dev/null 2>&1
wineserver -w
# Without a window manager, unmanaged windows close at once (see the notes on Wine).
"$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

drive=$WINEPREFIX/drive_c
sys64=$drive/windows/system32
sys32=$drive/windows/syswow64
instdir=$drive/Program\ Files/Museum\ of\ Tilbex
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilbex'
settings='HKCU\Software\Plenkor\Tilbex1'
reg_value() {  # reg_value KEY NAME: the value's data, or nothing
  "$wine64" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
run_silently() {  # run_silently PROGRAM ARGS...: and wait for every process it starts
  local code=0
  "$wine64" "$@" >"$work/run.log" 2>&1 || code=$?
  wineserver -w
  [ "$code" = 0 ] || say "$(basename "$1") $2 exited with $code: $(tail -2 "$work/run.log" | tr '\n' ' ')"
}

installs() {
  run_silently "$setup" /S /CURRENT
  local f
  for f in "$sys64/Tilbex.scr" "$sys32/Tilbex.scr" "$instdir/Uninstall.exe"; do
    [ -f "$f" ] || { say "missing: $f"; return 1; }
  done
  cmp -s "$sys64/Tilbex.scr" build/windows64/Tilbex.scr || { say "System32 does not hold the 64-bit module"; return 1; }
  cmp -s "$sys32/Tilbex.scr" build/windows/Tilbex.scr || { say "SysWOW64 does not hold the 32-bit module"; return 1; }
  [ "$(reg_value "$key" DisplayName)" = "Museum of Tilbex" ] || { say "no uninstall entry"; return 1; }
  [ "$(reg_value "$key" DisplayVersion)" = "$(bash tools/release.sh --version)" ] || { say "wrong version"; return 1; }
  [ "$(reg_value "$key" QuietUninstallString)" = '"C:\Program Files\Museum of Tilbex\Uninstall.exe" /S' ] ||
    { say "uninstall string: $(reg_value "$key" QuietUninstallString)"; return 1; }
  [ "$(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = 'C:\windows\system32\Tilbex.scr' ] ||
    { say "SCRNSAVE.EXE: $(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"; return 1; }
}

# The installed screen saver, as Windows starts it: its window appears, and
# the mouse ends it.
saver_runs() {
  "$wine64" 'C:\windows\system32\Tilbex.scr' /s >/dev/null 2>&1 &
  local saver=$! found= i
  for i in $(seq 150); do
    found=$(xdotool search --name 'Museum of Tilbex' 2>/dev/null | head -1)
    [ -n "$found" ] && break
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$found" ] || { say "no screen-saver window"; wineserver -k; return 1; }
  kill -0 "$saver" 2>/dev/null || { say "the screen saver ended by itself"; return 1; }
  # Moving the mouse ends it: pointer events reach the window under the
  # pointer whether or not it has the keyboard's focus (no window manager here).
  for i in $(seq 50); do
    kill -0 "$saver" 2>/dev/null || break
    xdotool mousemove_relative -- $(( i % 2 ? 40 : -40 )) 40 >/dev/null 2>&1
    sleep 0.1
  done
  kill -0 "$saver" 2>/dev/null && { say "moving the mouse did not end it"; wineserver -k; return 1; }
  wineserver -w
}

uninstall_keeps_settings() {
  "$wine64" reg add "$settings" /v TemplateId /t REG_DWORD /d 44 /f >/dev/null 2>&1
  run_silently "$instdir/Uninstall.exe" /S
  left_nothing || return 1
  [ "$(reg_value "$settings" TemplateId)" = 0x2c ] || { say "the settings went: $(reg_value "$settings" TemplateId)"; return 1; }
}

uninstall_purges() {
  run_silently "$setup" /S
  [ -z "$(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || { say "made current unasked"; return 1; }
  run_silently "$instdir/Uninstall.exe" /S /PURGE
  left_nothing || return 1
  "$wine64" reg query "$settings" >/dev/null 2>&1 && { say "the settings stayed after /PURGE"; return 1; }
  return 0
}

left_nothing() {
  local f
  for f in "$sys64/Tilbex.scr" "$sys32/Tilbex.scr" "$instdir"; do
    [ ! -e "$f" ] || { say "left behind: $f"; return 1; }
  done
  "$wine64" reg query "$key" >/dev/null 2>&1 && { say "the uninstall entry stayed"; return 1; }
  [ -z "$(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || { say "still the screen saver"; return 1; }
}

check "the installer installs both modules, an uninstaller, its entry and the screen saver (/S /CURRENT)" installs
check "the installed screen saver runs" saver_runs
check "the uninstaller removes everything and keeps the settings (/S)" uninstall_keeps_settings
check "installed again without /CURRENT, the uninstaller with /PURGE takes the settings too" uninstall_purges
[ "$failures" -eq 0 ]
