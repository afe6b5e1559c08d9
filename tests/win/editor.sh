# The script editor as a user meets it: "Tilbex.scr /c", Create, then typing,
# clicking and answering its questions with real key presses and clicks. The
# module's trace (TILBEX_UI_TRACE) tells when the preview compiled and which
# frames it painted; EditorProbe finds the windows and reads the notes strip;
# marks.py finds the error mark in screenshots.
# Sourced by tools/test.d/50-windows.sh, which provides the display, the Wine
# prefix and check, wait_gone, reset_settings, setting, shot.

eprobe() { wine "$build/EditorProbe.exe" "$@" | tr -d '\r'; }
dprobe() { wine "$build/DialogProbe.exe" "$@" | tr -d '\r'; }
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
user_folder=$appdata/Tilbex
user_file=$user_folder/MyScript.tbs
editor_log=$build/editor.log
editor_pid=

is_point() { [[ "$1" =~ ^[0-9]+\ [0-9]+$ ]]; }
forget_user_script() { rm -rf "$user_folder" "$build/MyScript.tbs"; }
trace_lines() { wc -l < "$editor_log"; }
trace_since() { tail -n +"$(($1 + 1))" "$editor_log" | tr -d '\r'; }
# wait_trace PATTERN [SECONDS] [FROM]: a trace line after line FROM matches.
wait_trace() {
  local pattern=$1 tenths=$(( ${2:-20} * 10 )) from=${3:-0}
  for _ in $(seq "$tenths"); do
    trace_since "$from" | grep -q -- "$pattern" && return 0
    sleep 0.1
  done
  echo "no '$pattern' in the trace"; return 1
}
# open_editor [PREFIX...]: the dialog, switched to editor mode; waits for the page
# and the first compilation.
open_editor() {
  xdotool mousemove 0 0
  : > "$editor_log"
  TILBEX_UI_TRACE=1 "$@" wine "$scr" /c >"$editor_log" 2>/dev/null &
  editor_pid=$!
  local at=
  for _ in $(seq 100); do
    at=$(dprobe where strip 257 2>/dev/null) && is_point "$at" && break
    sleep 0.1
  done
  is_point "$at" || { echo "no configuration dialog"; return 1; }
  sleep 0.5
  xdotool mousemove $at; sleep 0.1; xdotool click 1
  wait_trace "editor page" 10 || return 1
}
editor_click() {  # editor_click ID: a click on item ID of the editor's page (0: the script)
  local at
  at=$(eprobe where "$1") && is_point "$at" || { echo "no item $1 on the editor's page"; return 1; }
  xdotool mousemove $at; sleep 0.1; xdotool click 1; sleep 0.6
}
# Replaces the whole script with $1 (lines separated by \n), typed.
type_script() {
  editor_click 0 || return 1
  xdotool key ctrl+End shift+ctrl+Home Delete
  sleep 0.3
  xdotool type --delay 8 "$1"
}
dialog_click() {  # dialog_click ID: a click on item ID of the dialog (257 Save)
  local at
  at=$(dprobe where dialog "$1") && is_point "$at" || { echo "no item $1 in the dialog"; return 1; }
  xdotool mousemove $at; sleep 0.1; xdotool click 1; sleep 0.3
}
append_line() {  # append_line TEXT: a line more at the end of the script
  editor_click 0 || return 1
  xdotool key ctrl+End; xdotool type --delay 20 "
$1"
}
editor_ends() {  # editor_ends CODE
  wait_gone "$editor_pid" 10 || { echo "the dialog stayed open"; wineserver -k; return 1; }
  local code=0
  wait "$editor_pid" || code=$?
  echo "/c ended with $code"
  [ "$code" -eq "$1" ]
}
# popup_says CAPTION TEXT: the message box is up and says TEXT.
popup_says() {
  local found
  for _ in $(seq 30); do
    found=$(dprobe popup "$1" 2>/dev/null) && break
    sleep 0.1
  done
  echo "$found" | grep -qF -- "$2" || { echo "no $1 box saying '$2'"; echo "$found"; return 1; }
}
answer() {  # answer yes|no: the box's first button is Yes (or Ok); Escape answers No
  sleep 0.3
  if [ "$1" = yes ]; then xdotool key Return; else xdotool key Escape; fi
  sleep 0.5
}
# marks_in_view: the bands of mark-red rows in the script, from a screenshot $1.
marks_in_view() { python3 "$root/tests/win/marks.py" "$shots/$1.png" $(eprobe edit); }
# The mark lies on line $2 of the screenshot $1, and it is the only one.
one_mark_on() {
  local marks line
  marks=$(marks_in_view "$1")
  line=$(eprobe line "$2") || { echo "line $2 is not in view"; return 1; }
  read -r _ ly _ lh <<< "$line"
  echo "marks in $1: ${marks:-none}; line $2 at rows $ly to $((ly + lh - 1))"
  [ "$(echo "$marks" | grep -c .)" -eq 1 ] || { echo "not exactly one mark"; return 1; }
  read -r first last <<< "$marks"
  [ "$first" -ge "$ly" ] && [ "$last" -lt $((ly + lh)) ] || { echo "the mark is not on line $2"; return 1; }
}
# still_editing: the dialog is open on the editor, with no question over it.
still_editing() {
  kill -0 "$editor_pid" 2>/dev/null || { echo "the dialog ended"; return 1; }
  is_point "$(eprobe where 0 2>/dev/null)" || { echo "the editor is not shown"; return 1; }
  dprobe nopopup Question || { echo "another question: $(dprobe popup Question)"; return 1; }
}
# The dialog's window in a screenshot, for the pictures of the README.
dialog_shot() {  # dialog_shot SHOT OUT
  local geometry
  geometry=$(xwininfo -name 'Museum of Tilbex' | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  convert "$shots/$1.png" -crop "$geometry" +repage "$2"
}

comment_lines=$(for i in $(seq 5 44); do printf '\n# line %d of the test' "$i"; done)
broken_script="catalog# new
title Mine
paint frobnicate
end$comment_lines"

editor_error_then_painting() {
  reset_settings
  forget_user_script
  open_editor || return 1
  local result=0 notes from
  eprobe layout >/dev/null || { eprobe layout; result=1; }
  wait_trace "compiled: painting" 20 || result=1
  sleep 3
  shot editor-painting
  dialog_shot editor-painting "$shots/editor-painting-dialog.png"
  from=$(trace_lines)
  type_script "$broken_script"
  xdotool key ctrl+Home
  wait_trace "compiled: error" 20 "$from" || result=1
  sleep 0.5
  notes=$(eprobe notes)
  echo "notes: $notes"
  # Worded as the command-line tool words it.
  printf '%s\n' "$broken_script" > "$build/broken.tbs"
  local worded
  worded=$("$root/build/native/tools/tilbex" check "$build/broken.tbs" 2>&1 | sed 's/^[^:]*: //' | head -1)
  echo "tilbex check: $worded"
  [ "${notes#* }" = "$worded" ] || { echo "the notes do not say what tilbex check says"; result=1; }
  [ "${notes%% *}" -gt 0 ] || { echo "the notes strip is not shown"; result=1; }
  shot editor-error
  dialog_shot editor-error "$shots/editor-error-dialog.png"
  one_mark_on editor-error 3 || result=1
  # Typing elsewhere, scrolling the line away and back, repainting: still one mark.
  xdotool key Down Down Down Down End; xdotool type --delay 20 " more"
  sleep 0.3; shot editor-typed
  one_mark_on editor-typed 3 || result=1
  eprobe scroll 10; sleep 0.3; shot editor-scrolled
  [ -z "$(marks_in_view editor-scrolled)" ] || { echo "a mark while line 3 is out of view"; result=1; }
  eprobe scroll -10; sleep 0.3; shot editor-scrolled-back
  one_mark_on editor-scrolled-back 3 || result=1
  eprobe repaint; sleep 0.3; shot editor-repainted
  one_mark_on editor-repainted 3 || result=1
  # Another word in error: the strip slides in again with its new text.
  from=$(trace_lines)
  xdotool key ctrl+Home Down Down End BackSpace
  wait_trace "compiled: error" 20 "$from" || result=1
  sleep 0.5
  echo "notes: $(eprobe notes)"
  eprobe notes | grep -q "frobnicat$" || { echo "the notes did not change"; result=1; }
  shot editor-error-again
  one_mark_on editor-error-again 3 || result=1

  # The fix: line 3 becomes a short painting; notes and mark go.
  from=$(trace_lines)
  xdotool key ctrl+Home Down Down Home shift+End
  xdotool type --delay 20 "paint 1
color 0x2060c0
pause 40"
  wait_trace "compiled: painting" 20 "$from" || result=1
  sleep 1.5
  notes=$(eprobe notes)
  echo "notes after the fix: '$notes'"
  [ "$notes" = "0 " ] || { echo "the notes strip stayed"; result=1; }
  shot editor-fixed
  [ -z "$(marks_in_view editor-fixed)" ] || { echo "the mark stayed"; result=1; }
  # The counter: 1, 2, 3, ..., then 0/N and 1/N once the painting has ended.
  local frames
  frames=$(trace_since "$from" | sed -n 's/^preview frame //p' | tr '\n' ' ')
  echo "frames: ${frames:0:60}..."
  echo " $frames" | grep -q " 1 2 3 " || { echo "the counter does not run 1 2 3"; result=1; }
  echo " $frames" | grep -Eq " 0/([0-9]+) 1/\1 " || { echo "no 0/N, 1/N after the painting's end"; result=1; }

  # Step on, twice: exactly one frame each.
  editor_click 262 || result=1
  from=$(trace_lines)
  editor_click 262 || result=1
  sleep 0.5
  local stepped
  stepped=$(trace_since "$from" | grep -c '^preview frame ')
  echo "frames after one more Step on: $stepped"
  [ "$stepped" -eq 1 ] || result=1
  from=$(trace_lines)
  editor_click 262 || result=1
  sleep 0.5
  stepped=$(trace_since "$from" | grep -c '^preview frame ')
  echo "frames after another Step on: $stepped"
  [ "$stepped" -eq 1 ] || result=1

  # Expand: the larger page, recompiled for the larger picture.
  from=$(trace_lines)
  editor_click 266 || result=1
  wait_trace "editor page 890x434" 5 "$from" || result=1
  wait_trace "preview compiling for 396x396" 10 "$from" || result=1
  eprobe layout > /dev/null || { eprobe layout; result=1; }

  # Save: the file holds the script as typed, with CR LF line ends, and the
  # painting (catalog# new) becomes the one the screen saver shows.
  dialog_click 257 || result=1
  editor_ends 0 || return 1
  # As typed: line 3 replaced by three lines, " more" after line 5.
  local fixed=${broken_script/paint frobnicate/paint 1
color 0x2060c0
pause 40}
  fixed=${fixed/of the test
/of the test more
}
  printf '%s' "$fixed" | sed 's/$/\r/' | head -c -1 > "$build/expected.tbs"
  cmp "$build/expected.tbs" "$user_file" || { echo "the file's bytes are not the edit's"; result=1; }
  echo "TemplateId = $(setting TemplateId)"
  [ "$(setting TemplateId)" = 0xffffffff ] || result=1
  return "$result"
}
check "editor: an error in line 3 shows in the notes and one mark; fixed, it plays; Step on; Expand; Save" \
  editor_error_then_painting

editor_leave_unsaved() {
  reset_settings
  forget_user_script
  open_editor || return 1
  local result=0
  append_line "# mine" || result=1
  xdotool key Escape
  popup_says Question "modified but it's not saved" || result=1
  answer yes
  editor_ends 0 || return 1
  tail -c 8 "$user_file" | od -c | head -2
  [ "$(tail -c 6 "$user_file" 2>/dev/null)" = "# mine" ] || { echo "the script was not saved on Yes"; result=1; }
  return "$result"
}
check "editor: closing with unsaved changes asks, and Yes saves" editor_leave_unsaved

editor_save_fails() {
  reset_settings
  forget_user_script
  mkdir -p "$user_file"   # a folder where the file goes
  open_editor || return 1
  local result=0
  editor_click 0 || result=1
  xdotool key ctrl+End; xdotool type --delay 20 " x"
  dialog_click 257 || result=1
  # What is there is not a file the editor could read: it asks before replacing it.
  popup_says Question "could not be read" || result=1
  answer yes
  popup_says Question "Couldn't save it" || result=1
  answer no
  # Given up, the dialog stays on the editor with the text unsaved; leaving asks.
  still_editing || result=1
  xdotool key Escape
  popup_says Question "modified but it's not saved" || result=1
  answer no
  editor_ends 0 || result=1
  [ -d "$user_file" ] || { echo "the folder went"; result=1; }
  [ -z "$(ls "$user_folder" | grep -v '^MyScript.tbs$')" ] || { echo "left behind: $(ls "$user_folder")"; result=1; }
  rm -rf "$user_folder"
  return "$result"
}
check "editor: a save that fails asks to try again, and leaving asks to save" editor_save_fails

editor_save_declined() {
  reset_settings
  forget_user_script
  local result=0
  # Declining to replace a file that could not be read: back to the editor,
  # nothing written, no second question.
  mkdir -p "$user_file"
  open_editor || return 1
  append_line "# mine" || result=1
  dialog_click 257 || result=1
  popup_says Question "could not be read" || result=1
  answer no
  still_editing || result=1
  [ -d "$user_file" ] && [ "$(ls -A "$user_file")" = "" ] || { echo "the folder was touched"; result=1; }
  xdotool key Escape
  popup_says Question "modified but it's not saved" || result=1
  answer no
  editor_ends 0 || result=1
  rm -rf "$user_folder"

  # An emptied script over the user's painting: a question first; declined,
  # the painting stays; saved, the show walks the collection instead of
  # looking for the painting that went.
  mkdir -p "$user_folder"
  printf 'catalog# 5000\r\ntitle Mine\r\npaint 1\r\npause 20\r\nend\r\n' > "$user_file"
  cp "$user_file" "$build/mine.tbs"
  set_setting TemplateId 5000
  open_editor || return 1
  wait_trace "compiled: painting" 20 || result=1
  editor_click 0 || result=1
  xdotool key ctrl+End shift+ctrl+Home Delete
  xdotool type --delay 20 "   "
  dialog_click 257 || result=1
  popup_says Question "The script is empty" || result=1
  answer no
  still_editing || result=1
  cmp -s "$build/mine.tbs" "$user_file" || { echo "the painting was changed on No"; result=1; }
  local started ended
  dialog_click 257 || result=1
  popup_says Question "The script is empty" || result=1
  sleep 0.3
  started=$(date +%s.%N)
  xdotool key Return
  editor_ends 0 || result=1
  ended=$(date +%s.%N)
  echo "the dialog ended $(awk "BEGIN { printf \"%.2f\", $ended - $started }") s after Yes"
  [ "$(cat "$user_file")" = "   " ] || { echo "the file does not hold the saved text"; result=1; }
  echo "TemplateId = $(setting TemplateId)"
  [ "$(setting TemplateId)" = 0x0 ] || { echo "TemplateId still names the painting that went"; result=1; }
  forget_user_script
  return "$result"
}
check "editor: declining a question at Save returns to the editor; an empty script is saved only on Yes" editor_save_declined

editor_lose_and_expose() {
  reset_settings
  forget_user_script
  open_editor || return 1
  local result=0
  wait_trace "compiled: painting" 20 || result=1
  editor_click 265 || result=1
  popup_says Information "nothing to lose" || result=1
  answer yes
  editor_click 264 || result=1
  popup_says Information "didn't seem to edit" || result=1
  answer yes
  append_line "# mine" || result=1
  editor_click 264 || result=1
  popup_says Information "still being compiled" || result=1
  answer yes
  sleep 3
  editor_click 264 || result=1
  popup_says Question "about to be sent" || result=1
  answer no
  editor_click 265 || result=1
  popup_says Question "discard your script" || result=1
  answer yes
  # The sample is back and counts as a change: leaving asks.
  xdotool key Escape
  popup_says Question "modified but it's not saved" || result=1
  answer no
  editor_ends 0 || result=1
  [ ! -e "$user_file" ] || { echo "a file was written on No"; result=1; }
  return "$result"
}
check "editor: Lose and Expose answer with their messages in order" editor_lose_and_expose

# Last: the browser's process outlives its boxes under Wine.
editor_expose_and_help() {
  reset_settings
  forget_user_script
  open_editor || return 1
  local result=0 from
  wait_trace "compiled: painting" 20 || result=1
  append_line "# mine" || result=1
  sleep 3
  from=$(trace_lines)
  editor_click 264 || result=1
  popup_says Question "about to be sent" || result=1
  answer yes
  wait_trace "editor uploading" 10 "$from" || result=1
  local address
  address=$(sed -n 's/^TILBEX_CONTRIBUTION_URL:STRING=//p' "$build/CMakeCache.txt")
  trace_since "$from" | grep "editor uploading"
  trace_since "$from" | grep -q "characters to $address\$" || { echo "not sent to $address"; result=1; }
  editor_click 263 || result=1
  wait_trace "editor help" 10 "$from" || result=1
  trace_since "$from" | grep "editor help"
  trace_since "$from" | grep -q "editor help not opened" && { echo "Help opened nothing"; result=1; }
  wineserver -k
  wineserver -w
  return "$result"
}
check "editor: Expose sends the form to the contribution page, Help opens the script reference" editor_expose_and_help

editor_close_while_compiling() {
  reset_settings
  forget_user_script
  mkdir -p "$user_folder"
  # Harmonic attractors up to the museum's limit: the longest compilation a
  # preview can have, here on one processor.
  python3 - "$user_file" <<'PY'
import sys
attractor = ("attractor 3\r\nenergy 1 1 1\r\nfrequency 1 1 1\r\nphase 0 0 0\r\nquality 1 1 1\r\n"
             "divergence harmonic\r\nangle 0\r\nfocus 0 0\r\noffset 0 0\r\nperiod 10 10\r\n"
             "sub-period 20 20\r\ndistortion 1 1\r\nsaturation 1\r\n")
head, tail = "catalog# new\r\ntitle Heavy\r\npaint 1\r\n", "end\r\n"
n = (65535 - len(head) - len(tail)) // len(attractor)
open(sys.argv[1], "w", newline="").write(head + attractor * n + tail)
PY
  open_editor taskset -c 0 || return 1
  wait_trace "preview compiling" 20 || return 1
  sleep 0.3
  local started ended
  started=$(date +%s.%N)
  xdotool key Escape
  wait_gone "$editor_pid" 3 || { echo "the dialog did not end within 3 s"; wineserver -k; return 1; }
  ended=$(date +%s.%N)
  echo "closed $(awk "BEGIN { printf \"%.2f\", $ended - $started }") s after Escape"
  # Left alone it compiles for seconds here; a note when this machine was faster.
  grep -q "compiled: painting" "$editor_log" && echo "(the compilation had finished before Escape)"
  rm -rf "$user_folder"
  return 0
}
check "editor: closing during a long compilation ends the process within seconds" editor_close_while_compiling
forget_user_script

# set_dpi DPI: the prefix's screen at DPI (96: the default, no setting),
# with Wine restarted so that the next program reads it.
set_dpi() {
  if [ "$1" = 96 ]; then wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  else wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; fi
  wineserver -k 2>/dev/null || true
  wineserver -w
}
# quiet PROBE ARGS...: runs a probe, prints only its lines that are not "ok"
# and its last line (the sum of its checks); answers the probe's status.
quiet() {
  local out status=0
  out=$("$@") || status=$?
  grep -v '^ok   ' <<< "$out" | grep . || true
  tail -1 <<< "$out" | grep '^ok   ' || true
  return "$status"
}
# At 96, 120 and 144 dpi the dialog and the editor are the 96-dpi ones made
# larger: every window where the layout puts it for pictures grown by
# dpi / 96 (the probes' layout checks), none outside the dialog, the hover
# card with its grown thumbnail, and at least as many script lines as at 96 dpi.
dialog_at_dpis() {
  local dpi result=0 lines96=0 lines at x y
  for dpi in 96 120 144; do
    echo "$dpi dpi:"
    set_dpi "$dpi"
    reset_settings
    forget_user_script
    open_dialog || { result=1; continue; }
    quiet dprobe layout || result=1
    quiet dprobe inside || result=1
    shot "dialog-${dpi}dpi"
    read -r x y _ < <(dprobe option 3)
    dprobe glide "$x" "$y" >/dev/null
    quiet dprobe card right || result=1
    shot "dialog-card-${dpi}dpi"
    xdotool mousemove 2 2
    at=$(dprobe where strip 257) && is_point "$at" || { echo "no Create button"; result=1; close_dialog; continue; }
    xdotool mousemove $at; sleep 0.1; xdotool click 1
    for _ in $(seq 100); do is_point "$(eprobe where 0 2>/dev/null)" && break; sleep 0.1; done
    xdotool mousemove 2 2
    sleep 1
    quiet eprobe layout || result=1
    quiet dprobe inside || result=1
    lines=$(eprobe lines) || result=1
    echo "the script shows $lines"
    lines=${lines%% *}
    [ "$dpi" = 96 ] && lines96=${lines:-0}
    [ "${lines:-0}" -ge "$lines96" ] && [ "${lines:-0}" -gt 0 ] || { echo "fewer lines than at 96 dpi"; result=1; }
    shot "editor-${dpi}dpi"
    dialog_shot "editor-${dpi}dpi" "$shots/editor-${dpi}dpi-dialog.png"
    close_dialog || result=1
  done
  set_dpi 96
  [ "$result" -eq 0 ]
}
check "/c at 96, 120 and 144 dpi: pictures, panes and gaps grow with the text, nothing outside the dialog, as many script lines" \
  dialog_at_dpis
