#!/usr/bin/env bash
# End-to-end tests of the Windows player under Wine, one case per run, each on an X server of
# its own (Xvfb). The cases share one Wine prefix, made by the case "prefix". Every wait is
# for a condition, with time-outs generous enough for a busy machine.
#
# Usage: wine_player_test.sh CASE WORK_DIR PLAYER_EXE SLIDESHOW_PACK PLAYED_PCM_CHECK
#   executable  the player and the bare player are PE32 i386 GUI executables importing system
#             DLLs only, with a version resource and a manifest that declares per-monitor DPI
#             awareness
#   prefix    makes the Wine prefix (window decorations drawn by Wine, ALSA sound)
#   embedded  no argument: the built-in show's window "SlideShow", its layout, the settings
#             dialog; screenshots of both; closing ends with exit code 0
#   settings  the dialog's OK applies centred placement and a background colour
#   package   a package path: its title; the device receives the clip's PCM
#   vbr       a lame VBR clip plays whole, trimmed to the length it was encoded from
#   silent    a sound device that can't be opened leaves the show running, with no message
#   appended  the bare player alone says it has no show; carrying a package, a player plays
#             that package, also from a folder whose name is outside the ANSI code page
#   paths     a quoted path with blanks, a path in Japanese, a UTF-8 title read back
#   keys      the keyboard moves the show, also when a button had the focus
#   refused   a missing file and refused packages show a message box "SlideShow" and end
#             with exit code 1, no main window
#   big       a package of 1 GiB plays (mapped, not read)
#   fullscreen  F11 and Alt+Enter make the window cover the screen without a frame; Escape
#             and Alt+Enter again give it back its place
#   small     on a 640 x 480 screen the window fits: the whole 800 x 600 picture, scaled
#   look      a new show letterboxes a portrait and cross-fades (a mid-fade screenshot blends
#             both slides); it plays on while another window has the focus, and the same show
#             without its settings block pauses
#   pack      slideshow-pack.exe: create (the Linux tool's bytes) from a folder with a non-ANSI
#             name into a path with blanks, list, check, extract (no write over a file or
#             through a link), embed with the bare player beside the tool
#   signed    a show executable signed with osslsigncode plays its show; one cut short says
#             that it is damaged
#   register  --register makes "start x.show" open the player; --unregister takes it back
#   folder    a folder named on the command line plays, titled with its name
set -euo pipefail

case_name=$1 work=$2 player=$3 pack=$4 pcm_check=$5
artifacts=$work/artifacts
mkdir -p "$work" "$artifacts"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$player" ] || fail "no Windows player at $player: run ./build-windows.sh first"

export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
# Wine reads the Unix command line and file names in the locale's encoding: UTF-8.
export LC_ALL=C.UTF-8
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
screen_size=1024x768
[ "$case_name" != small ] || screen_size=640x480
start_x_server() {
  local display_file=$case_dir/display
  Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$display_file" \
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

# A matrix RGB profile with Adobe RGB's primaries (adapted to D50) and gamma 2.2 curves, so that
# a tagged picture's colours change when they are converted to sRGB.
make_rgb_profile() { # file
  perl -e '
    sub xyz { pack("a4 N l> l> l>", "XYZ ", 0, map { int($_ * 65536 + 0.5) } @_) }
    my @tags = (["wtpt", xyz(0.9642, 1.0, 0.8249)], ["rXYZ", xyz(0.6097, 0.3111, 0.0195)],
                ["gXYZ", xyz(0.2053, 0.6257, 0.0609)], ["bXYZ", xyz(0.1492, 0.0632, 0.7446)],
                map { [$_, pack("a4 N N n x2", "curv", 0, 1, 0x0233)] } qw(rTRC gTRC bTRC));
    my $at = 128 + 4 + 12 * @tags;
    my ($table, $data) = (pack("N", scalar @tags), "");
    for (@tags) {
      $table .= pack("a4 N N", $_->[0], $at + length $data, length $_->[1]);
      $data .= $_->[1];
    }
    my $body = $table . $data;
    my $header = pack("N N N a4 a4 a4 x12 a4 x24 N l> l> l> x48", 128 + length $body, 0,
                      0x02100000, "mntr", "RGB ", "XYZ ", "acsp", 0,
                      map { int($_ * 65536 + 0.5) } 0.9642, 1.0, 0.8249);
    print $header . $body;' >"$1"
}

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

# For a failure's message: whether the player still runs, and which windows are shown.
player_state() {
  local state="the player has ended" id
  kill -0 "$player_pid" 2>/dev/null && state="the player runs"
  for id in $(visible_windows); do
    state="$state; window '$(xdotool getwindowname "$id" 2>/dev/null)'"
  done
  echo "$state"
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

# Waits for a visible window with exactly this title; prints its X id. The first start of
# Wine in a new prefix can take a minute on a loaded machine.
wait_for_window() { # title [seconds]
  local title=$1 tries=$(( ${2:-180} * 10 )) id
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

# Waits for the start-up failure's message box ("SlideShow", alone on the screen), presses
# its OK button with Return and checks that the player then ends with exit code 1.
expect_failure_box() { # pid what
  local box
  box=$(wait_for_window SlideShow 60) || fail "$2: no message box"
  [ "$(visible_windows | wc -w)" -eq 1 ] || fail "$2: another window is shown beside the message box"
  wait_until 30 has_focus "$box" || fail "$2: the message box did not take the focus"
  sleep 0.3  # for the screenshot only
  import -window "$box" "$artifacts/failure_box.png" 2>/dev/null || true
  xdotool key Return  # to the box, which has the focus
  wait_for_exit "$1" 30 || fail "$2: the player did not end after OK"
  [ "$exit_status" -eq 1 ] || fail "$2: exit code $exit_status, wanted 1"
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

# Sound goes to a file: Wine's ALSA device takes any format and writes the bytes it is given
# to $case_dir/played.raw.
record_sound() {
  cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$case_dir/played.raw"
  format "raw"
}
ASOUND
}

# Whether the recording holds the clip's PCM, as the player's decoding chain makes it.
recording_holds() { # clip
  "$pcm_check" "$1" "$case_dir/played.raw" >/dev/null 2>&1
}

case $case_name in
executable)
  # One 32-bit GUI executable that needs nothing but the system's DLLs, and the bare player.
  for exe in "$player" "$(dirname "$player")/slideshow-bare.exe"; do
    headers=$(i686-w64-mingw32-objdump -p "$exe") || fail "cannot read $exe"
    grep -q 'file format pei-i386' <<<"$headers" || fail "$exe: not a PE32 i386 executable"
    grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" || fail "$exe: not a GUI executable"
    grep -q 'large address aware' <<<"$headers" || fail "$exe: not large-address-aware"
    # The manifest in its resources: per-monitor aware, so Windows scales no bitmap of it.
    grep -aq '<dpiAwareness[^>]*>PerMonitorV2' "$exe" || fail "$exe: no per-monitor DPI awareness"
    grep -aq '<dpiAware[^>]*>true/pm<' "$exe" || fail "$exe: no per-monitor dpiAware for Windows 8.1"
    # A version resource for Explorer's properties, and the manifest asks for no elevation.
    strings -el "$exe" | grep -qx FileVersion || fail "$exe: no version resource"
    grep -q 'requestedExecutionLevel level="asInvoker"' "$exe" || fail "$exe: no manifest"
    system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll winmm.dll msvcrt.dll"
    system_dlls+=" advapi32.dll shell32.dll "  # --register writes the file association
    for dll in $(sed -n -E 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$headers"); do
      [[ $system_dlls == *" ${dll,,} "* ]] || fail "$exe: depends on $dll"
      echo "$(basename "$exe") imports $dll"
    done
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
  import -window "$dialog" "$artifacts/settings_dialog.png" ||
    fail "no screenshot of the settings dialog ($(player_state))"
  # Only a dialog still open when Escape is pressed shows that Escape closes it.
  dialog_closed && fail "the settings dialog closed before Escape was pressed ($(player_state))"
  xdotool key Escape  # to the focused window (the dialog), through XTEST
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
  xdotool key Return  # to the focused window (the dialog), through XTEST
  wait_until 30 dialog_closed || fail "Return did not close the settings dialog"
  wait_until 30 shows_colour "$id" "$artifacts/settings_applied.png" 20 60 "0,255,255" ||
    fail "the background is not cyan"
  [ "$(pixel "$artifacts/settings_applied.png" 403 340)" != "0,255,255" ] ||
    fail "no picture in the middle"
  close_player "$player_pid" "$(basename "$player")"
  ;;

package)
  make_package "$case_dir/test.show" "Wine test show"
  record_sound
  start_player "$player" "$(windows_path "$case_dir/test.show")"
  id=$(wait_for_window "Wine test show") || fail "no window titled with the package's title"
  wait_until 60 recording_holds "$case_dir/show/slide.mp2" || true  # checked below
  import -window "$id" "$artifacts/package_window.png"
  close_player "$player_pid" "$(basename "$player")"
  [ -f "$case_dir/played.raw" ] || fail "nothing was played"
  "$pcm_check" "$case_dir/show/slide.mp2" "$case_dir/played.raw" ||
    fail "the device did not receive the clip's PCM"
  ;;

vbr)
  # A lame VBR clip with a LAME tag: the whole clip plays (not only the length the decoder
  # estimates), without the encoder's delay and padding: as many samples as were encoded.
  dir=$case_dir/show
  mkdir -p "$dir"
  convert -size 320x240 gradient:navy-gold "$dir/slide.jpg"
  head -c "$clip_bytes" /dev/urandom >"$dir/noise.raw"
  lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -V 2 "$dir/noise.raw" \
    "$dir/slide.mp3" 2>/dev/null
  "$pack" create -o "$case_dir/test.show" --title "VBR show" --size 400x300 --delay 30 \
    "$dir/slide.jpg" >/dev/null
  record_sound
  start_player "$player" "$(windows_path "$case_dir/test.show")"
  wait_for_window "VBR show" >/dev/null || fail "no window titled with the package's title"
  wait_until 60 recording_holds "$dir/slide.mp3" || true  # checked below
  close_player "$player_pid" "$(basename "$player")"
  [ -f "$case_dir/played.raw" ] || fail "nothing was played"
  checked=$("$pcm_check" "$dir/slide.mp3" "$case_dir/played.raw") ||
    fail "the device did not receive the clip's PCM"
  grep -q " $clip_bytes PCM bytes" <<<"$checked" ||
    fail "the clip's PCM is not its source's length: $checked"
  ;;

silent)
  # A sound device that can't be opened: the show plays on, without sound and without asking;
  # the title bar says so for a few seconds, then shows the package's title alone. Slide 0
  # (blue) has the clip; the show reaching slide 1 (red) shows that it played on.
  make_package "$case_dir/test.show" "Silent show"
  convert -size 400x300 xc:blue "$case_dir/show/slide.jpg"
  convert -size 400x300 xc:red "$case_dir/show/then.jpg"
  "$pack" create -o "$case_dir/test.show" --title "Silent show" --size 400x300 --delay 1 \
    "$case_dir/show/slide.jpg" "$case_dir/show/then.jpg" >/dev/null
  printf 'pcm.!default {\n  type hw\n  card 99\n}\n' >"$HOME/.asoundrc"
  start_player "$player" "$(windows_path "$case_dir/test.show")"
  wait_for_window "Silent show - no sound device; the show goes on without sound" >/dev/null ||
    fail "the title bar did not say that there is no sound device"
  id=$(wait_for_window "Silent show" 30) || fail "the notice did not leave the title bar"
  shows_red() { # screenshot file
    local r g b
    import -window "$id" "$1" 2>/dev/null || return 1
    IFS=, read -r r g b <<<"$(pixel "$1" 200 200)"
    ((r > 200 && g < 60 && b < 60))
  }
  wait_until 60 shows_red "$artifacts/silent_played_on.png" ||
    fail "the show did not move on to its second slide ($(player_state))"
  kill -0 "$player_pid" 2>/dev/null || fail "the player ended by itself"
  for id in $(visible_windows); do
    [ "$(xdotool getwindowname "$id")" = "Silent show" ] ||
      fail "another window appeared: '$(xdotool getwindowname "$id")'"
  done
  close_player "$player_pid" "$(basename "$player")"
  ;;

appended)
  # Shows are embedded into the bare player built beside the player; on its own it carries no
  # show, so it says so and ends without a main window.
  bare=$(dirname "$player")/slideshow-bare.exe
  [ -f "$bare" ] || fail "no bare player beside $player (./build-windows.sh builds it)"
  start_player "$bare"
  expect_failure_box "$player_pid" "the bare player alone"
  make_package "$case_dir/test.show" "Carried show"
  "$pack" embed -o "$case_dir/carried.exe" --player "$bare" "$case_dir/test.show" >/dev/null
  start_player "$case_dir/carried.exe"
  wait_for_window "Carried show" >/dev/null || fail "the carried package's title did not appear"
  close_player "$player_pid" carried.exe
  # A folder whose name no ANSI code page holds: the player must still find its own file.
  folder="$case_dir/Ordner ✓ 日本"
  mkdir -p "$folder"
  cp "$case_dir/carried.exe" "$folder/carried.exe"
  start_player "$(windows_path "$folder/carried.exe")"
  wait_for_window "Carried show" >/dev/null ||
    fail "a player in '$folder' did not play the package it carries"
  close_player "$player_pid" carried.exe
  # And one whose full path is longer than MAX_PATH (260 characters).
  deep=$case_dir
  while [ ${#deep} -le 300 ]; do deep="$deep/a folder with a long name"; done
  mkdir -p "$deep"
  cp "$case_dir/carried.exe" "$deep/carried.exe"
  start_player "$(windows_path "$deep/carried.exe")"
  wait_for_window "Carried show" >/dev/null ||
    fail "a player at a path of ${#deep} characters did not play the package it carries"
  close_player "$player_pid" carried.exe
  ;;

paths)
  # A title in UTF-8 reads back from the window as it was written.
  title="Prüfung ✓ 日本語"
  make_package "$case_dir/test.show" "$title"
  mkdir -p "$case_dir/My Shows" "$case_dir/スライド"
  cp "$case_dir/test.show" "$case_dir/My Shows/holiday show.show"
  cp "$case_dir/test.show" "$case_dir/スライド/写真.show"
  for file in "$case_dir/My Shows/holiday show.show" "$case_dir/スライド/写真.show"; do
    # Wine hands a path with blanks over in double quotes, as Explorer does.
    start_player "$player" "$(windows_path "$file")"
    wait_for_window "$title" >/dev/null || fail "'$file' did not play with its title"
    close_player "$player_pid" "$(basename "$player")"
    echo "played: $file"
  done
  # A path longer than MAX_PATH (260 characters).
  deep=$case_dir
  while [ ${#deep} -le 300 ]; do deep="$deep/a folder with a long name"; done
  mkdir -p "$deep"
  cp "$case_dir/test.show" "$deep/test.show"
  start_player "$player" "$(windows_path "$deep/test.show")"
  wait_for_window "$title" >/dev/null || fail "a path of ${#deep} characters did not play"
  close_player "$player_pid" "$(basename "$player")"
  # A title that is not UTF-8 is read as Windows-1252, as the Linux player reads it.
  "$pack" create -o "$case_dir/cp1252.show" --title $'Pr\xfcfung \x80 \x93ok\x94' \
    "$case_dir/show/slide.jpg" >/dev/null
  start_player "$player" "$(windows_path "$case_dir/cp1252.show")"
  wait_for_window "Prüfung € “ok”" >/dev/null || fail "the Windows-1252 title did not read back"
  close_player "$player_pid" "$(basename "$player")"
  ;;

keys)
  # Slides of different colours, so that the screen tells which one is shown.
  dir=$case_dir/show
  mkdir -p "$dir"
  colours=(red lime blue)
  for i in 0 1 2; do convert -size 400x300 "xc:${colours[$i]}" "$dir/slide$i.jpg"; done
  "$pack" create -o "$case_dir/keys.show" --title "Key show" --size 400x300 --delay 100 \
    "$dir/slide0.jpg" "$dir/slide1.jpg" "$dir/slide2.jpg" >/dev/null
  start_player "$player" "$(windows_path "$case_dir/keys.show")"
  id=$(wait_for_window "Key show") || fail "no window titled Key show"
  wait_until 60 has_focus "$id" || fail "the main window did not take the focus"
  # Press the play/stop button and move off it before letting go: no click, and the button
  # keeps the focus. Keys must reach the show all the same.
  xdotool mousemove --window "$id" 13 31 mousedown 1 mousemove --window "$id" 200 200 mouseup 1
  # The slide's colour at the middle of the slide area, by its strongest component.
  slide_colour() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" 200 200)"
    if ((r > 200 && g < 60 && b < 60)); then echo red
    elif ((g > 200 && r < 60 && b < 60)); then echo green
    elif ((b > 200 && r < 60 && g < 60)); then echo blue
    else echo "$r,$g,$b"; fi
  }
  shows_slide() {
    import -window "$id" "$case_dir/now.png" 2>/dev/null && [ "$(slide_colour "$case_dir/now.png")" = "$1" ]
  }
  step() { # key colour
    xdotool key "$1"  # to the main window, which has the focus
    wait_until 20 shows_slide "$2" ||
      fail "after $1 the show is not on the $2 slide ($(slide_colour "$case_dir/now.png"))"
  }
  wait_until 20 shows_slide red || fail "slide 0 is not red"
  step Right green
  step Next blue
  step Left green
  step End blue
  step Home red
  step Prior blue
  close_player "$player_pid" "$(basename "$player")"
  ;;

fullscreen)
  dir=$case_dir/show
  mkdir -p "$dir"
  convert -size 400x300 xc:red "$dir/red.jpg"
  # Stretched, so that the slide fills the whole screen below the buttons.
  "$pack" create -o "$case_dir/red.show" --title "Red show" --size 400x300 --delay 100 \
    --placement stretch "$dir/red.jpg" >/dev/null
  start_player "$player" "$(windows_path "$case_dir/red.show")"
  id=$(wait_for_window "Red show") || fail "no window titled Red show"
  wait_until 60 has_focus "$id" || fail "the main window did not take the focus"
  place() { xdotool getwindowgeometry "$id" | tr -d ' ' | tr '\n' ' '; }
  normal=$(place)
  covers() { [[ $(place) == *"Position:0,0"*"Geometry:1024x768"* ]]; }
  placed_as_before() { [ "$(place)" = "$normal" ]; }
  # No frame: the stretched slide reaches the screen's bottom corner and starts right under
  # the 18-pixel button row.
  red() { # file x y
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    ((r > 200 && g < 60 && b < 60))
  }
  frameless() {
    import -window "$id" "$case_dir/full.png" 2>/dev/null &&
      red "$case_dir/full.png" 1020 764 && red "$case_dir/full.png" 512 19
  }
  for keys in "F11 Escape" "alt+Return alt+Return"; do
    set -- $keys
    xdotool key "$1"
    wait_until 20 covers || fail "after $1 the window is $(place), not the screen"
    wait_until 20 frameless || fail "after $1 the slide does not fill the screen below the buttons" \
      "($(pixel "$case_dir/full.png" 1020 764) at 1020,764; $(pixel "$case_dir/full.png" 512 19) at 512,19)"
    cp "$case_dir/full.png" "$artifacts/full_screen.png"
    xdotool key "$2"
    wait_until 20 placed_as_before || fail "after $2 the window is $(place), not $normal"
  done
  close_player "$player_pid" "$(basename "$player")"
  ;;

small)
  # An 800 x 600 picture with a green edge of 40 pixels round a blue middle: every corner of
  # the slide area must show the edge.
  dir=$case_dir/show
  mkdir -p "$dir"
  convert -size 800x600 xc:lime -fill blue -draw 'rectangle 40,40 759,559' "$dir/framed.jpg"
  "$pack" create -o "$case_dir/framed.show" --title "Framed" --size 800x600 --delay 100 \
    "$dir/framed.jpg" >/dev/null
  start_player "$player" "$(windows_path "$case_dir/framed.show")"
  id=$(wait_for_window "Framed") || fail "no window titled Framed"
  geometry=$(xdotool getwindowgeometry "$id" | tr -d ' ' | tr '\n' ' ')
  [[ $geometry =~ Geometry:([0-9]+)x([0-9]+) ]] || fail "no geometry: $geometry"
  width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
  ((width <= 640 && height <= 480)) || fail "the window ($geometry) does not fit the 640x480 screen"
  green() { # file x y
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    ((g > 200 && r < 80 && b < 80))
  }
  # Frame 3 and title bar 19: the slide area runs from 3,40 to the window's inner corner.
  whole() {
    import -window "$id" "$case_dir/small.png" 2>/dev/null &&
      green "$case_dir/small.png" 6 43 && green "$case_dir/small.png" $((width - 7)) 43 &&
      green "$case_dir/small.png" 6 $((height - 7)) &&
      green "$case_dir/small.png" $((width - 7)) $((height - 7))
  }
  wait_until 30 whole || fail "the picture's corners are not all on screen ($geometry)"
  cp "$case_dir/small.png" "$artifacts/small_screen.png"
  echo "640x480 screen: window $geometry"
  close_player "$player_pid" "$(basename "$player")"
  ;;

big)
  # 1 GiB: a small package whose first word says 1 GiB, filled up with a sparse hole at its
  # end (bytes no record points to). The 32-bit player maps it instead of reading it.
  make_package "$case_dir/small.show" "Big show"
  cp "$case_dir/small.show" "$case_dir/big.show"
  truncate -s 1G "$case_dir/big.show"
  printf '\x00\x00\x00\x40' | dd of="$case_dir/big.show" bs=1 seek=0 conv=notrunc status=none
  start_player "$player" "$(windows_path "$case_dir/big.show")"
  wait_for_window "Big show" >/dev/null || fail "the 1 GiB package did not play"
  close_player "$player_pid" "$(basename "$player")"
  # The same package carried by the player: the executable, the package (sparse again) and
  # the trailer, as slideshow-pack embed writes them.
  cp "$player" "$case_dir/big.exe"
  player_size=$(stat -c %s "$case_dir/big.exe")
  head -c "$(stat -c %s "$case_dir/small.show")" "$case_dir/big.show" >>"$case_dir/big.exe"
  truncate -s $((player_size + (1 << 30))) "$case_dir/big.exe"
  printf '\x00\x00\x00\x40SLDSHPKG' >>"$case_dir/big.exe"
  start_player "$case_dir/big.exe"
  wait_for_window "Big show" >/dev/null || fail "the player carrying 1 GiB did not play it"
  close_player "$player_pid" big.exe
  ;;

look)
  dir=$case_dir/show
  mkdir -p "$dir"
  convert -size 300x400 xc:red "$dir/a.jpg"
  convert -size 400x300 xc:blue "$dir/b.jpg"
  "$pack" create -o "$case_dir/fade.show" --title "Fade show" --size 400x300 --delay 100 \
    --transition fade:3 "$dir/a.jpg" "$dir/b.jpg" >/dev/null
  start_player "$player" "$(windows_path "$case_dir/fade.show")"
  id=$(wait_for_window "Fade show") || fail "no window titled Fade show"
  wait_until 60 has_focus "$id" || fail "the main window did not take the focus"
  # Window pixels: the slide area starts below the frame (3), the title bar (19) and the
  # button row (18). The portrait, 225 x 300, stands in the middle of 400 x 300 on black.
  centre="203 190" bar="30 190"
  rgb() { IFS=, read -r r g b <<<"$(pixel "$1" $2)"; }
  letterboxed() {
    import -window "$id" "$artifacts/letterboxed.png" 2>/dev/null || return 1
    rgb "$artifacts/letterboxed.png" "$centre"
    ((r > 200 && g < 60 && b < 60)) || return 1
    rgb "$artifacts/letterboxed.png" "$bar"
    ((r < 30 && g < 30 && b < 30))
  }
  wait_until 30 letterboxed || fail "the portrait is not letterboxed (centre and bar: $r,$g,$b)"
  # Mid-fade, the picture is red and blue at once, and the bar between black and blue.
  mid_fade() {
    import -window "$id" "$artifacts/mid_fade.png" 2>/dev/null || return 1
    rgb "$artifacts/mid_fade.png" "$centre"
    ((r > 40 && r < 215 && b > 40 && b < 215)) || return 1
    rgb "$artifacts/mid_fade.png" "$bar"
    ((b > 15 && b < 215 && r < 30))
  }
  xdotool key Right
  wait_until 20 mid_fade || fail "no blend of the two slides while fading ($r,$g,$b)"
  shows_blue() {
    import -window "$id" "$case_dir/now.png" 2>/dev/null || return 1
    rgb "$case_dir/now.png" "$bar"
    ((b > 200 && r < 60 && g < 60))
  }
  wait_until 20 shows_blue || fail "the fade did not end on the blue slide"
  close_player "$player_pid" "$(basename "$player")"

  # The focus rule: slides of 1000 x 700 in three colours change every half second while a
  # small second player, in the middle of the screen, has the focus.
  colours=(red lime blue)
  for i in 0 1 2; do convert -size 1000x700 "xc:${colours[$i]}" "$dir/f$i.jpg"; done
  "$pack" create -o "$case_dir/plays.show" --title "Focus show" --size 1000x700 --delay 0.5 \
    --transition none "$dir/f0.jpg" "$dir/f1.jpg" "$dir/f2.jpg" >/dev/null
  "$pack" set -o "$case_dir/pauses.show" --remove "$case_dir/plays.show"
  "$pack" create -o "$case_dir/other.show" --title "Other show" --size 160x100 --delay 100 \
    "$dir/a.jpg" >/dev/null
  corner() { # window file: the colour name at a corner of the slide area
    import -window "$1" "$2" 2>/dev/null || { echo none; return; }
    rgb "$2" "60 100"
    if ((r > 200 && g < 60 && b < 60)); then echo red
    elif ((g > 200 && r < 60 && b < 60)); then echo green
    elif ((b > 200 && r < 60 && g < 60)); then echo blue
    else echo "$r,$g,$b"; fi
  }
  changes_from() { [ "$(corner "$id" "$case_dir/focus.png")" != "$1" ]; }
  # The second player under a name of its own, so that closing it leaves the first alone.
  cp "$player" "$case_dir/other.exe"
  for show in plays pauses; do
    start_player "$player" "$(windows_path "$case_dir/$show.show")"
    focus_pid=$player_pid
    id=$(wait_for_window "Focus show") || fail "$show: no window titled Focus show"
    wait_until 60 has_focus "$id" || fail "$show: the main window did not take the focus"
    start_player "$case_dir/other.exe" "$(windows_path "$case_dir/other.show")"
    other=$(wait_for_window "Other show") || fail "$show: the second player did not start"
    wait_until 60 has_focus "$other" || fail "$show: the second player did not take the focus"
    seen=$(corner "$id" "$case_dir/focus.png")
    if [ "$show" = plays ]; then
      wait_until 10 changes_from "$seen" || fail "a new show stopped without the focus"
      seen=$(corner "$id" "$case_dir/focus.png")
      wait_until 10 changes_from "$seen" || fail "a new show stopped without the focus"
    else
      # Three seconds, long enough for six changes: the slide must stay.
      for ((i = 0; i < 15; i++)); do
        ! changes_from "$seen" || fail "a show without settings moved without the focus"
        sleep 0.2
      done
    fi
    close_player "$player_pid" other.exe
    close_player "$focus_pid" "$(basename "$player")"
    echo "$show: ok"
  done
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
  cp "$case_dir/show/slide.jpg" "$case_dir/picture.jpg"
  mkdir -p "$case_dir/no pictures"
  for argument in "$(windows_path "$case_dir/off1.show")" \
                  "$(windows_path "$case_dir/off-1.show")" \
                  "$(windows_path "$case_dir/picture.jpg")" \
                  "$(windows_path "$case_dir/missing.show")" \
                  "$(windows_path "$case_dir/no pictures")"; do
    start_player "$player" "$argument"
    expect_failure_box "$player_pid" "'$argument'"
    echo "refused with a message: $argument"
  done
  ;;

pack)
  # slideshow-pack.exe makes the same package as the Linux tool from a folder whose name no
  # ANSI code page holds, into a path with blanks; list, check, extract and embed follow.
  wpack=$(dirname "$player")/slideshow-pack.exe
  [ -f "$wpack" ] || fail "no slideshow-pack.exe beside $player (./build-windows.sh builds it)"
  folder="$case_dir/Fotos ✓ 日本"
  out="$case_dir/my shows"
  rm -rf "$folder" "$out" "$case_dir/extracted" "$case_dir/tool"
  mkdir -p "$folder" "$out" "$case_dir/extracted" "$case_dir/tool"
  # Fitted to 800x600, and so converted to sRGB through its colour profile.
  make_rgb_profile "$case_dir/wide.icc"
  convert -size 1600x1200 gradient:navy-gold -profile "$case_dir/wide.icc" "$folder/IMG_2.jpg"
  convert -size 320x240 gradient:red-white "$folder/img_10.jpg"    # kept as it is
  printf 'Zwei ✓\n' >"$folder/IMG_2.txt"
  head -c 44100 /dev/urandom >"$case_dir/noise.raw"
  twolame --quiet -r -s 44100 -N 2 -b 192 "$case_dir/noise.raw" "$folder/img_10.mp2"
  show="$out/trip show.show"
  wine "$wpack" create --quiet -o "$(windows_path "$show")" --title "Trip ✓" \
    "$(windows_path "$folder")" >"$case_dir/create.log" 2>&1 || fail "create failed"
  "$pack" create --quiet -o "$case_dir/linux.show" --title "Trip ✓" "$folder" >/dev/null 2>&1
  cmp -s "$show" "$case_dir/linux.show" || fail "the Windows and Linux packages differ"
  # A read-only output is refused unless --force, which replaces it and keeps it read-only;
  # a missing folder is said before the work.
  chmod a-w "$show"
  if wine "$wpack" create --quiet -o "$(windows_path "$show")" "$(windows_path "$folder")" \
      >"$case_dir/refused.log" 2>&1; then
    fail "create replaced a read-only package"
  fi
  grep -q "the file is read-only; not replaced (--force replaces it)" "$case_dir/refused.log" ||
    fail "no read-only message: $(cat "$case_dir/refused.log")"
  wine "$wpack" create --quiet --force -o "$(windows_path "$show")" --title "Trip ✓" \
    "$(windows_path "$folder")" >"$case_dir/forced.log" 2>&1 ||
    fail "create --force failed: $(cat "$case_dir/forced.log")"
  cmp -s "$show" "$case_dir/linux.show" || fail "create --force wrote another package"
  [ "$(stat -c %a "$show")" = 444 ] || fail "the replaced package is no longer read-only"
  chmod u+w "$show"
  if wine "$wpack" create --quiet -o "$(windows_path "$case_dir/nowhere/x.show")" \
      "$(windows_path "$folder")" >"$case_dir/nowhere.log" 2>&1; then
    fail "create into a missing folder succeeded"
  fi
  grep -q "can't be used: No such file or directory" "$case_dir/nowhere.log" ||
    fail "no missing-folder message: $(cat "$case_dir/nowhere.log")"
  if ls "$out" | grep -q partial; then fail "a partial file was left: $(ls "$out")"; fi
  # export-site into a folder, and of a package, whose names no ANSI code page holds.
  cp "$show" "$out/Reise ✓ 日本.show"
  printf '// player\n' >"$case_dir/player.js"
  wine "$wpack" export-site -o "$(windows_path "$out/site ✓")" \
    --web-player "$(windows_path "$case_dir/player.js")" \
    "$(windows_path "$out/Reise ✓ 日本.show")" >"$case_dir/site.log" 2>&1 ||
    fail "export-site failed: $(cat "$case_dir/site.log")"
  cmp -s "$out/site ✓/Reise ✓ 日本.show" "$show" || fail "export-site did not copy the package"
  grep -q 'data-package="Reise ✓ 日本.show"' "$out/site ✓/index.html" ||
    fail "the site's page does not name the package"
  wine "$wpack" list "$(windows_path "$show")" >"$case_dir/list.txt" || fail "list failed"
  grep -q 'caption "Zwei ✓"' "$case_dir/list.txt" || fail "list does not show the caption"
  wine "$wpack" check "$(windows_path "$show")" >/dev/null || fail "check refused the package"
  # extract creates new files only: an existing file stays, a link is not written through.
  echo "keep me" >"$case_dir/extracted/IMG_2.txt"
  echo "outside" >"$case_dir/outside.txt"
  ln -s ../outside.txt "$case_dir/extracted/img_10.jpg"
  if wine "$wpack" extract "$(windows_path "$show")" "$(windows_path "$case_dir/extracted")" \
      >/dev/null 2>&1; then
    fail "extract over existing files succeeded"
  fi
  [ "$(cat "$case_dir/extracted/IMG_2.txt")" = "keep me" ] || fail "extract replaced a file"
  cmp -s "$case_dir/extracted/img_10.mp2" "$folder/img_10.mp2" || fail "the clip came out wrong"
  wine "$wpack" extract --force "$(windows_path "$show")" \
    "$(windows_path "$case_dir/extracted")" >/dev/null 2>&1 || fail "extract --force failed"
  [ "$(cat "$case_dir/outside.txt")" = "outside" ] || fail "extract wrote through a link"
  [ ! -L "$case_dir/extracted/img_10.jpg" ] || fail "extract --force left the link"
  cmp -s "$case_dir/extracted/img_10.jpg" "$folder/img_10.jpg" || fail "a kept picture changed"
  # embed takes the bare player beside the tool, as the zip holds them.
  cp "$wpack" "$(dirname "$player")/slideshow-bare.exe" "$case_dir/tool/"
  wine "$case_dir/tool/slideshow-pack.exe" embed -o "$(windows_path "$out/trip show.exe")" \
    "$(windows_path "$show")" >/dev/null 2>&1 || fail "embed failed"
  "$pack" embed -o "$case_dir/linux.exe" --player "$case_dir/tool/slideshow-bare.exe" \
    "$case_dir/linux.show" >/dev/null
  cmp -s "$out/trip show.exe" "$case_dir/linux.exe" || fail "the embedded players differ"
  start_player "$out/trip show.exe"
  wait_for_window "Trip ✓" >/dev/null || fail "the embedded show did not play"
  close_player "$player_pid" "trip show.exe"
  ;;

interrupt)
  # Ctrl+C (Wine gives the program SIGINT as one) removes the partial file an output is
  # written to, whether it is still open or already closed for its rename into place.
  check=$(dirname "$player")/partial-file-check.exe
  [ -f "$check" ] || fail "no partial-file-check.exe beside $player (./build-windows.sh builds it)"
  for state in open closed; do
    folder="$case_dir/out ✓ $state"
    mkdir -p "$folder"
    wine "$check" "$state" "$(windows_path "$folder/show.show")" >"$case_dir/$state.log" 2>&1 &
    check_pid=$!
    wait_until 60 grep -q partial "$case_dir/$state.log" ||
      fail "no partial file was made ($state): $(cat "$case_dir/$state.log")"
    [ -n "$(ls "$folder")" ] || fail "the partial file is not in its folder ($state)"
    kill -INT "$check_pid"
    wait_for_exit "$check_pid" 30 || fail "Ctrl+C did not end the program ($state)"
    [ "$exit_status" -ne 2 ] || fail "the program was not interrupted ($state)"
    [ -z "$(ls "$folder")" ] || fail "Ctrl+C left the partial file ($state): $(ls "$folder")"
  done
  ;;

signed)
  # A show executable signed afterwards, as a publisher does it, with a throw-away certificate.
  bare=$(dirname "$player")/slideshow-bare.exe
  make_package "$case_dir/test.show" "Signed show"
  "$pack" embed -o "$case_dir/carried.exe" --player "$bare" "$case_dir/test.show" >/dev/null
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Slideshow test publisher" \
    -keyout "$case_dir/key.pem" -out "$case_dir/cert.pem" 2>/dev/null
  rm -f "$case_dir/signed.exe"
  osslsigncode sign -certs "$case_dir/cert.pem" -key "$case_dir/key.pem" -n "Signed show" \
    -in "$case_dir/carried.exe" -out "$case_dir/signed.exe" >/dev/null
  osslsigncode verify -CAfile "$case_dir/cert.pem" -in "$case_dir/signed.exe" >/dev/null ||
    fail "the signature does not verify"
  start_player "$case_dir/signed.exe"
  wait_for_window "Signed show" >/dev/null || fail "the signed show executable did not play"
  close_player "$player_pid" signed.exe
  # One whose end was lost on the way says that it is damaged.
  head -c -3 "$case_dir/carried.exe" >"$case_dir/cut.exe"
  start_player "$case_dir/cut.exe"
  expect_failure_box "$player_pid" "a show executable cut short"
  ;;

register)
  # --register associates .show files with the player for this user; "start" then opens one.
  reg_query() { wine reg query 'HKCU\Software\Classes\SlideShow.Show\shell\open\command' \
    >/dev/null 2>&1; }
  start_player "$player" --register
  box=$(wait_for_window SlideShow 60) || fail "--register showed no message"
  wait_until 30 has_focus "$box" || fail "the message did not take the focus"
  xdotool key Return
  wait_for_exit "$player_pid" 30 || fail "--register did not end"
  [ "$exit_status" -eq 0 ] || fail "--register ended with $exit_status"
  reg_query || fail "--register wrote no open command"
  # Wine's shell reads associations from HKLM\Software\Classes only (Windows merges the
  # user's HKCU\Software\Classes over it): the user's keys are mirrored there for "start".
  for key in .show SlideShow.Show; do
    rm -f "$case_dir/$key.reg"
    wine reg export "HKCU\\Software\\Classes\\$key" "$(windows_path "$case_dir/$key.reg")" /y \
      >/dev/null 2>&1 || fail "--register wrote no $key key"
    iconv -f utf-16le -t utf-8 "$case_dir/$key.reg" |
      sed 's/HKEY_CURRENT_USER/HKEY_LOCAL_MACHINE/' | iconv -f utf-8 -t utf-16le \
      >"$case_dir/$key.machine.reg"
    wine reg import "$(windows_path "$case_dir/$key.machine.reg")" >/dev/null 2>&1 ||
      fail "could not mirror $key"
  done
  make_package "$case_dir/opened.show" "Opened by association"
  wine start /unix "$case_dir/opened.show" >"$case_dir/start.log" 2>&1 &
  start_pid=$!
  wait_for_window "Opened by association" >/dev/null || fail "start x.show did not open the player"
  # The player is not this shell's child: it is closed by name and seen to go.
  wine taskkill /IM "$(basename "$player")" >/dev/null 2>&1 || fail "taskkill could not reach it"
  opened_gone() { [ -z "$(xdotool search --onlyvisible --name '^Opened by association$')" ]; }
  wait_until 60 opened_gone || fail "the player opened by association did not close"
  wait_for_exit "$start_pid" 30 || fail "start did not end"
  for key in .show SlideShow.Show; do
    wine reg delete "HKLM\\Software\\Classes\\$key" /f >/dev/null 2>&1 || true
  done
  start_player "$player" --unregister
  box=$(wait_for_window SlideShow 60) || fail "--unregister showed no message"
  wait_until 30 has_focus "$box" || fail "the message did not take the focus"
  xdotool key Return
  wait_for_exit "$player_pid" 30 || fail "--unregister did not end"
  if reg_query; then fail "--unregister left the open command"; fi
  ;;

folder)
  # A folder on the command line plays its pictures, titled with the folder's name.
  make_package "$case_dir/test.show" "unused"
  folder="$case_dir/Fotos ✓ 日本"
  mkdir -p "$folder"
  cp "$case_dir/show/slide.jpg" "$folder/IMG_2.jpg"
  cp "$case_dir/show/slide.jpg" "$folder/img_10.JPG"
  echo "Zwei" >"$folder/IMG_2.txt"
  start_player "$player" "$(windows_path "$folder")"
  wait_for_window "Fotos ✓ 日本" >/dev/null || fail "the folder did not play with its name"
  close_player "$player_pid" "$(basename "$player")"
  # And one whose path is longer than MAX_PATH (260 characters).
  deep=$case_dir
  while [ ${#deep} -le 300 ]; do deep="$deep/a folder with a long name"; done
  mkdir -p "$deep/Tiefe Fotos"
  cp "$folder/IMG_2.jpg" "$deep/Tiefe Fotos/"
  start_player "$player" "$(windows_path "$deep/Tiefe Fotos")"
  wait_for_window "Tiefe Fotos" >/dev/null || fail "a folder at ${#deep} characters did not play"
  close_player "$player_pid" "$(basename "$player")"
  ;;

*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
