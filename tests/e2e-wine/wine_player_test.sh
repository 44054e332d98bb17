#!/usr/bin/env bash
# End-to-end tests of the Windows player under Wine, one case per run, each on an X server of
# its own (Xvfb). The cases share one Wine prefix, made by the case "prefix". Every wait is
# for a condition, with time-outs generous enough for a busy machine.
#
# Usage: wine_player_test.sh CASE WORK_DIR PLAYER_EXE SLIDESHOW_PACK PLAYED_PCM_CHECK
#   executable  the player is one PE32 i386 GUI executable importing system DLLs only
#   prefix    makes the Wine prefix (window decorations drawn by Wine, ALSA sound)
#   embedded  no argument: the built-in show's window "SlideShow", its layout, the settings
#             dialog; screenshots of both; closing ends with exit code 0
#   settings  the dialog's OK applies centred placement and a background colour
#   package   a package path: its title; the device receives the clip's PCM
#   silent    a sound device that can't be opened leaves the show running, with no message
#   appended  a player carrying a package plays that package
#   refused   refused packages and a quoted path end at once with exit code 0, no window
set -euo pipefail

case_name=$1 work=$2 player=$3 pack=$4 pcm_check=$5
artifacts=$work/artifacts
mkdir -p "$work" "$artifacts"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$player" ] || fail "no Windows player at $player: run ./build-windows.sh first"

export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
case_dir=$work/$case_name
rm -rf "$case_dir"
mkdir -p "$case_dir/home"
export HOME=$case_dir/home  # Wine's sound goes to ALSA, configured by $HOME/.asoundrc

# Every Wine case ends by stopping the prefix's Wine server, and waiting until it has gone,
# so that the next case starts afresh on its own X server.
x_server_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -z "$x_server_pid" ] || kill "$x_server_pid" 2>/dev/null || true
}

# A virtual screen of 1024 x 768. The server picks a free display number itself, so runs
# started at the same moment (other build trees, other users) never take the same one.
start_x_server() {
  local display_file=$case_dir/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" \
    >"$case_dir/xvfb.log" 2>&1 &
  x_server_pid=$!
  for ((i = 0; i < 300; i++)); do
    if [ -s "$display_file" ]; then
      export DISPLAY=":$(head -n 1 "$display_file")"
      return 0
    fi
    kill -0 "$x_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the X server did not start: $(cat "$case_dir/xvfb.log")"
}

if [ "$case_name" != executable ]; then
  trap cleanup EXIT
  start_x_server
fi

# Wine's name for a Unix path (drive Z: is the Unix root).
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null || true; }

# Polls a command every 0.1 s until it succeeds or the seconds have passed.
wait_until() { # seconds command...
  local tries=$(( $1 * 10 ))
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
dialog_closed() { [ -z "$(xdotool search --onlyvisible --name '^SlideShow Control$' 2>/dev/null)" ]; }

# The colour of one pixel of a screenshot, as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" \
  -crop "1x1+$2+$3" info:; }

# Takes screenshots of the window until the pixel has the colour; the last one is kept.
shows_colour() { # window file x y colour
  import -window "$1" "$2" 2>/dev/null && [ "$(pixel "$2" "$3" "$4")" = "$5" ]
}

# Waits for a visible window with exactly this title; prints its X id.
wait_for_window() { # title [seconds]
  local title=$1 tries=$(( ${2:-60} * 10 )) id
  for ((i = 0; i < tries; i++)); do
    for id in $(visible_windows); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  echo "windows now:" >&2
  for id in $(visible_windows); do echo "  '$(xdotool getwindowname "$id")'" >&2; done
  return 1
}

# Waits for the process to end and sets exit_status. Not for a command substitution: only
# this shell can wait for its own children.
wait_for_exit() { # pid [seconds]
  local pid=$1 tries=$(( ${2:-30} * 10 ))
  for ((i = 0; i < tries; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_status=0
      wait "$pid" || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  return 1
}

# Asks the player to close its window (WM_CLOSE, as the close box does) and checks that it
# then ends with exit code 0.
close_player() { # pid exe-name
  wine taskkill /IM "$2" >/dev/null 2>&1 || fail "taskkill could not reach $2"
  wait_for_exit "$1" 60 || fail "the player did not end after its window was closed"
  [ "$exit_status" -eq 0 ] || fail "the player ended with exit code $exit_status"
}

start_player() { # exe [argument]: runs it in the background; sets player_pid
  wine "$@" >"$case_dir/wine.log" 2>&1 &
  player_pid=$!
}

# A package with one captioned picture and one Layer II clip of three seconds of stereo
# noise: more PCM than the player's six buffers hold, so that returned buffers are refilled.
clip_bytes=$((3 * 44100 * 4))
make_package() { # output title
  local dir=$case_dir/show
  mkdir -p "$dir"
  convert -size 320x240 gradient:navy-gold "$dir/slide.jpg"
  echo "A caption" >"$dir/slide.txt"
  head -c "$clip_bytes" /dev/urandom >"$dir/noise.raw"
  twolame --quiet -r -s 44100 -N 2 -b 192 "$dir/noise.raw" "$dir/slide.mp2"
  "$pack" create -o "$1" --title "$2" --size 400x300 --delay 30 "$dir/slide.jpg" >/dev/null
}

case $case_name in
executable)
  # One 32-bit GUI executable that needs nothing but the system's DLLs.
  headers=$(i686-w64-mingw32-objdump -p "$player")
  grep -q 'file format pei-i386' <<<"$headers" || fail "not a PE32 i386 executable"
  grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" || fail "not a GUI executable"
  grep -q 'large address aware' <<<"$headers" || fail "not large-address-aware"
  system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll winmm.dll msvcrt.dll "
  for dll in $(sed -n -E 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$headers"); do
    [[ $system_dlls == *" ${dll,,} "* ]] || fail "depends on $dll"
    echo "imports $dll"
  done
  ;;

prefix)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    # Without a window manager Wine draws the title bars itself, so screenshots show them.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d alsa /f >/dev/null 2>&1
    wineserver -w
  fi
  [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix"
  ;;

embedded)
  start_player "$player"
  id=$(wait_for_window SlideShow) || fail "no window titled SlideShow"
  # Laid out before it first shows: the built-in show's 800 x 600 slide area on a 1024 x 768
  # screen, with Wine's frame of 3 and title bar of 19 pixels.
  geometry=$(xdotool getwindowgeometry "$id" | tr -d ' ' | tr '\n' ' ')
  [[ $geometry == *"Position:109,62"*"Geometry:806x643"* ]] ||
    fail "main window laid out as $geometry, wanted 806x643 at 109,62"
  wait_until 60 has_focus "$id" || fail "the main window did not take the focus"
  sleep 1  # for the screenshot only: slide 0 has painted by then
  import -window "$id" "$artifacts/main_window.png"
  # The settings button, cell 3 of the button row (client 60..79 x 0..17), inside the frame.
  xdotool mousemove --window "$id" 73 31 click 1
  dialog=$(wait_for_window "SlideShow Control" 60) || fail "the settings dialog did not open"
  # Escape goes to the window with the focus: the dialog, once it has taken it.
  wait_until 60 has_focus "$dialog" || fail "the settings dialog did not take the focus"
  sleep 0.5  # for the screenshot only
  import -window "$dialog" "$artifacts/settings_dialog.png"
  xdotool key --window "$dialog" Escape
  wait_until 30 dialog_closed || fail "Escape did not close the settings dialog"
  close_player "$player_pid" "$(basename "$player")"
  ;;

settings)
  # Through the dialog: centred placement and the red trackbar pulled to the bottom (red 0),
  # then OK. Positions are Wine's pixels for the dialog's units in its 8-point font.
  start_player "$player"
  id=$(wait_for_window SlideShow) || fail "no window titled SlideShow"
  wait_until 60 has_focus "$id" || fail "the main window did not take the focus"
  xdotool mousemove --window "$id" 73 31 click 1
  dialog=$(wait_for_window "SlideShow Control" 60) || fail "the settings dialog did not open"
  wait_until 60 has_focus "$dialog" || fail "the settings dialog did not take the focus"
  xdotool mousemove --window "$dialog" 17 282 click 1  # "center"
  xdotool mousemove --window "$dialog" 261 158 mousedown 1 \
    mousemove --window "$dialog" 261 314 mouseup 1  # the red trackbar's thumb
  # The swatch follows the released trackbar; the slide area's background and the picture,
  # now at its own size in the middle, follow OK.
  wait_until 30 shows_colour "$dialog" "$case_dir/dialog.png" 290 132 "0,255,255" ||
    fail "the swatch is not cyan"
  xdotool key --window "$dialog" Return
  wait_until 30 dialog_closed || fail "Return did not close the settings dialog"
  wait_until 30 shows_colour "$id" "$artifacts/settings_applied.png" 20 60 "0,255,255" ||
    fail "the background is not cyan"
  [ "$(pixel "$artifacts/settings_applied.png" 403 340)" != "0,255,255" ] ||
    fail "no picture in the middle"
  close_player "$player_pid" "$(basename "$player")"
  ;;

package)
  make_package "$case_dir/test.show" "Wine test show"
  # Sound goes to a file: the device takes any format and its bytes are what was played.
  cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$case_dir/played.raw"
  format "raw"
}
ASOUND
  start_player "$player" "$(windows_path "$case_dir/test.show")"
  id=$(wait_for_window "Wine test show") || fail "no window titled with the package's title"
  for ((i = 0; i < 600; i++)); do  # three seconds of sound, and a margin
    [ "$(stat -c %s "$case_dir/played.raw" 2>/dev/null || echo 0)" -ge "$clip_bytes" ] && break
    sleep 0.1
  done
  sleep 1
  import -window "$id" "$artifacts/package_window.png"
  close_player "$player_pid" "$(basename "$player")"
  [ -f "$case_dir/played.raw" ] || fail "nothing was played"
  "$pcm_check" "$case_dir/show/slide.mp2" "$case_dir/played.raw" ||
    fail "the device did not receive the clip's PCM"
  ;;

silent)
  make_package "$case_dir/test.show" "Silent show"
  # A sound device that can't be opened: the show plays on, without sound and without asking.
  printf 'pcm.!default {\n  type hw\n  card 99\n}\n' >"$HOME/.asoundrc"
  start_player "$player" "$(windows_path "$case_dir/test.show")"
  wait_for_window "Silent show" >/dev/null || fail "no window titled with the package's title"
  sleep 2
  kill -0 "$player_pid" 2>/dev/null || fail "the player ended by itself"
  for id in $(visible_windows); do
    [ "$(xdotool getwindowname "$id")" = "Silent show" ] ||
      fail "another window appeared: '$(xdotool getwindowname "$id")'"
  done
  close_player "$player_pid" "$(basename "$player")"
  ;;

appended)
  make_package "$case_dir/test.show" "Carried show"
  "$pack" embed -o "$case_dir/carried.exe" --player "$player" "$case_dir/test.show" >/dev/null
  start_player "$case_dir/carried.exe"
  wait_for_window "Carried show" >/dev/null || fail "the carried package's title did not appear"
  close_player "$player_pid" carried.exe
  ;;

refused)
  make_package "$case_dir/good.show" "Good show"
  size=$(stat -c %s "$case_dir/good.show")
  # The first word, the package's byte count, one off either way.
  for delta in 1 -1; do
    word=$((size + delta))
    cp "$case_dir/good.show" "$case_dir/off$delta.show"
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((word & 255)) $((word >> 8 & 255)) \
      $((word >> 16 & 255)) $((word >> 24 & 255)))" |
      dd of="$case_dir/off$delta.show" bs=1 seek=0 conv=notrunc status=none
  done
  # A valid package under a path with a blank: Wine hands the path over in double quotes,
  # which are part of the text the player takes as its path.
  mkdir -p "$case_dir/with blank"
  cp "$case_dir/good.show" "$case_dir/with blank/good.show"
  for argument in "$(windows_path "$case_dir/off1.show")" \
                  "$(windows_path "$case_dir/off-1.show")" \
                  "$(windows_path "$case_dir/with blank/good.show")" \
                  "$(windows_path "$case_dir/missing.show")"; do
    start_player "$player" "$argument"
    shown=""
    for ((i = 0; i < 600; i++)); do
      kill -0 "$player_pid" 2>/dev/null || break
      [ -n "$(visible_windows)" ] && shown=yes
      sleep 0.1
    done
    wait_for_exit "$player_pid" 1 || fail "'$argument': the player did not end"
    [ -z "$shown" ] || fail "'$argument': a window appeared"
    [ "$exit_status" -eq 0 ] || fail "'$argument': exit code $exit_status"
    echo "refused as expected: $argument"
  done
  ;;

*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
