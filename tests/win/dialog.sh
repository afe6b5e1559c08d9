# The configuration dialog as a user meets it: "Tilbex.scr /c" driven with
# real pointer moves, clicks and key presses, its windows found by their
# control ids and checked by DialogProbe against the layout arithmetic.
# Sourced by tools/test.d/50-windows.sh, which provides the display, the
# Wine prefix and check, wait_gone, reset_settings, set_setting, setting, shot.

probe() { wine "$build/DialogProbe.exe" "$@" | tr -d '\r'; }

dialog_pid=
open_dialog() {
  # A window that appears under a resting pointer gets a mouse move: park it.
  xdotool mousemove 0 0
  wine "$scr" /c >/dev/null 2>&1 &
  dialog_pid=$!
  local window
  window=$(find_window '^Museum of Tilbex$') || { echo "no configuration dialog"; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
# Clicks 0.6 s apart, so that two clicks on one item are not a double click.
click_at() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.6; }
click_item() {  # click_item dialog|strip|list ID
  local at
  at=$(probe where "$1" "$2") && [ -n "$at" ] || { echo "no item $2 in the $1"; return 1; }
  click_at $at
}
dialog_ends() {  # dialog_ends CODE: the dialog ends, with that exit code
  wait_gone "$dialog_pid" 10 || { echo "the dialog stayed open"; wineserver -k; return 1; }
  local code=0
  wait "$dialog_pid" || code=$?
  echo "/c ended with $code"
  [ "$code" -eq "$1" ]
}
close_dialog() { xdotool key Escape; dialog_ends 0; }
hex() { printf '0x%x' "$1"; }

# Pixels of colour $3 (within 12 %) in the screen area $2 ("x y w h") of screenshot $1.
pixels_of() {
  read -r px py pw ph <<< "$2"
  convert "$1" -crop "${pw}x${ph}+${px}+${py}" +repage -fuzz 12% -fill white -opaque "$3" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

dialog_layout() {
  reset_settings
  open_dialog || return 1
  probe layout || { close_dialog; return 1; }
  # Unthemed options take the dialog's colours: a playlist orange, a painting yellow.
  shot dialog
  local playlist painting orange yellow
  playlist=$(probe option 0 | cut -d' ' -f4-)
  painting=$(probe option 3 | cut -d' ' -f4-)
  orange=$(pixels_of "$shots/dialog.png" "$playlist" '#FF9614')
  yellow=$(pixels_of "$shots/dialog.png" "$painting" '#FFFA00')
  echo "orange pixels on the playlist's option: $orange, yellow pixels on the painting's: $yellow"
  close_dialog || return 1
  [ "$orange" -gt 20 ] && [ "$yellow" -gt 20 ]
}
check "/c: the dialog, the painting list and the strip where the layout puts them, in their colours" dialog_layout

dialog_save_choice() {
  reset_settings
  set_setting TemplateId 42
  open_dialog || return 1
  local x y number
  read -r x y number _ < <(probe option 5)
  [ -n "$number" ] || { close_dialog; return 1; }
  echo "choosing painting $number"
  click_at "$x" "$y"
  click_item dialog 257 || return 1
  dialog_ends 0 || return 1
  echo "TemplateId = $(setting TemplateId), FullScreen = $(setting FullScreen), DirectX = $(setting DirectX)"
  [ "$(setting TemplateId)" = "$(hex "$number")" ] && [ "$(setting FullScreen)" = 0x0 ] && [ "$(setting DirectX)" = 0x0 ]
}
check "/c: a painting chosen and saved becomes TemplateId" dialog_save_choice

dialog_escape_writes_nothing() {
  reset_settings
  set_setting TemplateId 42
  open_dialog || return 1
  local x y number
  read -r x y number _ < <(probe option 6)
  click_at "$x" "$y"
  click_item strip 259 || return 1
  close_dialog || return 1
  echo "TemplateId = $(setting TemplateId), FullScreen = '$(setting FullScreen)'"
  [ "$(setting TemplateId)" = 0x2a ] && [ -z "$(setting FullScreen)" ]
}
check "/c: Escape after a choice and a switch writes nothing" dialog_escape_writes_nothing

dialog_unknown_choice_kept() {
  reset_settings
  set_setting TemplateId 31999
  open_dialog || return 1
  xdotool key alt+s
  dialog_ends 0 || return 1
  echo "TemplateId = $(setting TemplateId)"
  [ "$(setting TemplateId)" = "$(hex 31999)" ]
}
check "/c: Save (Alt+S) saves a TemplateId that the museum does not have unchanged" dialog_unknown_choice_kept

# Differing pixels of the area "x y w h" between screenshots $1 and $2.
pixels_changed() {
  read -r ax ay aw ah <<< "$3"
  convert "$1" -crop "${aw}x${ah}+${ax}+${ay}" +repage "$build/area-a.png"
  convert "$2" -crop "${aw}x${ah}+${ax}+${ay}" +repage "$build/area-b.png"
  compare -metric AE "$build/area-a.png" "$build/area-b.png" null: 2>&1 | cut -d' ' -f1
}
dialog_keyboard() {
  reset_settings
  open_dialog || return 1
  local result=0 n line changed=() number focused=-1 close switch picture where name yellow entry lx ly lw lh bx by bw bh
  # The dialog opens with Close focused: its focus shows. Then into the list.
  shot dialog-keys-opened
  close=$(probe box dialog 258)
  xdotool key Tab Down Down Down Up
  sleep 0.5
  shot dialog-keys
  # Full Screen by its mnemonic: switched on and focused.
  xdotool key alt+f
  sleep 0.5
  shot dialog-keys-switch
  switch=$(probe box strip 259)
  xdotool key alt+s
  dialog_ends 0 || return 1
  number=$(( $(setting TemplateId) ))
  echo "TemplateId = $number, FullScreen = $(setting FullScreen)"
  [ "$(setting FullScreen)" = 0x1 ] || { echo "Alt+F did not switch Full Screen on"; result=1; }
  # TemplateId 0 checked the first option as the dialog opened: only it and
  # the chosen one look different now, and no focus rectangle stayed on the
  # options passed on the way.
  open_dialog || return 1
  for n in $(seq 0 60); do
    line=$(probe option "$n") || break
    read -r _ _ entry lx ly lw lh <<< "$line"
    [ "$(pixels_changed "$shots/dialog-keys-opened.png" "$shots/dialog-keys.png" "$lx $ly $lw $lh")" -gt 0 ] &&
      changed+=("$n")
    [ "$entry" = "$number" ] && focused=$n
  done
  close_dialog || return 1
  echo "options that changed: ${changed[*]}; the chosen one: $focused"
  [ "${changed[*]}" = "0 $focused" ] || { echo "other options than the first and the chosen one changed"; result=1; }
  # The focus shows on Close, then on the switch, as a dotted line in the
  # interface's yellow along the item's bottom edge, where the wall is.
  local edge
  for edge in "dialog-keys-opened:$close:Close" "dialog-keys-switch:$switch:Full Screen" "dialog-keys:$close:"; do
    IFS=: read -r picture where name <<< "$edge"
    read -r bx by bw bh <<< "$where"
    yellow=$(pixels_of "$shots/$picture.png" "$bx $((by + bh - 1)) $bw 1" '#FFFA00')
    echo "yellow pixels along the bottom of ${name:-Close without the focus}: $yellow"
    if [ -n "$name" ]; then [ "$yellow" -gt 10 ] || { echo "no focus shown on $name"; result=1; }
    else [ "$yellow" -lt 3 ] || { echo "the focus stayed on Close"; result=1; }; fi
  done
  return "$result"
}
check "/c: the keyboard: one focus on the options after Tab and arrows, focus shown on Close and a switch, Alt+F, Alt+S" dialog_keyboard

dialog_enter_presses_the_focused_button() {
  # The dialog opens with Close focused: Enter closes it (1) and saves nothing.
  reset_settings
  set_setting TemplateId 42
  open_dialog || return 1
  xdotool key Return
  dialog_ends 1 || return 1
  [ "$(setting FullScreen)" = "" ] || { echo "Enter on Close saved"; return 1; }
  # Alt+C is Close too.
  open_dialog || return 1
  xdotool key alt+c
  dialog_ends 1
}
check "/c: Enter presses the focused Close, as Alt+C does" dialog_enter_presses_the_focused_button

dialog_directx_switch() {
  reset_settings
  open_dialog || return 1
  click_item strip 260 || return 1
  probe popup Information || { echo "no notice about DirectX"; wineserver -k; return 1; }
  xdotool key Escape
  sleep 0.5
  probe nopopup Information || { echo "the notice stayed after Escape"; wineserver -k; return 1; }
  # Off and on again: the notice comes once per process.
  click_item strip 260 && click_item strip 260 || return 1
  probe nopopup Information || { echo "the notice came twice"; wineserver -k; return 1; }
  click_item strip 259 || return 1
  xdotool key Return
  dialog_ends 0 || return 1
  echo "DirectX = $(setting DirectX), FullScreen = $(setting FullScreen)"
  [ "$(setting DirectX)" = 0x1 ] && [ "$(setting FullScreen)" = 0x1 ]
}
check "/c: DirectX on shows its notice once; Enter saves both switches" dialog_directx_switch

dialog_directx_needs_true_colour() {
  reset_settings
  local result=0 saved=$DISPLAY
  start_side_display 16
  export DISPLAY=$side_display
  if open_dialog; then
    click_item strip 260 || result=1
    probe popup Information | grep -q "true color" || { echo "no message about the display mode"; result=1; }
    xdotool key Return
    sleep 0.5
    click_item dialog 257 || result=1
    dialog_ends 0 || result=1
  else
    result=1
  fi
  export DISPLAY=$saved
  end_side_display
  echo "DirectX after switching it on on a 16-bit display = $(setting DirectX)"
  [ "$result" -eq 0 ] && [ "$(setting DirectX)" = 0x0 ]
}
check "/c: DirectX on a 16-bit display says why and goes back off" dialog_directx_needs_true_colour

question_box_escape() {
  wine "$build/DialogProbe.exe" ask >/dev/null 2>&1 &
  local pid=$! window code=0
  window=$(find_window '^Question$') || { echo "no question box"; kill "$pid"; return 1; }
  sleep 0.3
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Escape
  wait_gone "$pid" 5 || { echo "the question stayed after Escape"; wineserver -k; return 1; }
  wait "$pid" || code=$?
  echo "the question answered $code"
  [ "$code" -eq 2 ]
}
check "a question box closed with Escape answers 2, as No does" question_box_escape

# The screen area $2 ("x y w h") of screenshot $1 into $3.
crop() { read -r cx cy cw ch <<< "$2"; convert "$1" -crop "${cw}x${ch}+${cx}+${cy}" +repage "$3"; }

gone_card() {  # the card closes on the list's next tick: a few seconds' grace for a loaded machine
  for _ in $(seq 30); do probe nocard >/dev/null && return 0; sleep 0.1; done
  echo "the card stayed open off the options"
  return 1
}

hover_card() {
  reset_settings
  open_dialog || return 1
  local x y number picture changed result=0
  read -r x y number _ < <(probe option 3)
  # Moving keeps the card closed; it opens once the pointer rests.
  probe glide "$x" "$y" || { echo "the card opened while the pointer moved"; result=1; }
  local seen
  seen=$(probe card right) || result=1
  echo "$seen"
  picture=$(sed -n 's/^picture //p' <<< "$seen")
  [ -n "$picture" ] || result=1
  shot dialog-card-1
  if [ -n "$picture" ]; then
    # A painting may rest a moment between its movements: look again for a few seconds.
    crop "$shots/dialog-card-1.png" "$picture" "$shots/thumbnail-1.png"
    changed=0
    for _ in $(seq 8); do
      sleep 0.5
      shot dialog-card-2
      crop "$shots/dialog-card-2.png" "$picture" "$shots/thumbnail-2.png"
      changed=$(compare -metric AE "$shots/thumbnail-1.png" "$shots/thumbnail-2.png" null: 2>&1 || true)
      [ "${changed%% *}" -gt 0 ] 2>/dev/null && break
    done
    echo "thumbnail pixels changed between two screenshots: $changed"
    [ "${changed%% *}" -gt 0 ] 2>/dev/null || { echo "the thumbnail does not move"; result=1; }
  fi
  # Off the options the card closes.
  xdotool mousemove 2 2
  gone_card || result=1
  # A playlist has texts only.
  read -r x y number _ < <(probe option 0)
  xdotool mousemove "$x" "$y"
  sleep 0.6
  probe card right || { echo "no card beside a playlist"; result=1; }
  # Near the right edge of the screen the card opens to the left of the pointer.
  xdotool mousemove 2 2
  gone_card || result=1
  local width
  width=$(xwininfo -name 'Museum of Tilbex' | awk '/Width:/ { print $2 }')
  probe move $((1280 - ${width:-442})) 300
  sleep 0.5
  read -r x y number _ < <(probe option 16)
  xdotool mousemove "$x" "$y"
  probe card left below || { echo "no card left of the pointer near the right edge"; result=1; }
  shot dialog-card-left
  # In the bottom right corner it opens to the left and above.
  xdotool mousemove 2 2
  gone_card || result=1
  local height
  height=$(xwininfo -name 'Museum of Tilbex' | awk '/Height:/ { print $2 }')
  probe move $((1280 - ${width:-442})) $((1024 - ${height:-358}))
  sleep 0.5
  read -r x y number _ < <(probe option 20)
  xdotool mousemove "$x" "$y"
  probe card left above || { echo "no card left of and above the pointer in the corner"; result=1; }
  close_dialog || { echo "the dialog did not close"; result=1; }
  return "$result"
}
check "/c: resting on a painting opens its card beside the pointer, left of it and above it near the edges, with a moving thumbnail" hover_card
