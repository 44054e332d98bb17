#!/usr/bin/env bash
# The mpadec command line: outputs, standard input and output, WAV, --info and exit statuses.
# Usage: mpadec_tests.sh MPADEC VECTORS_DIR
# Exits with 77 (ctest's skip) after the other checks when lame is missing for the gapless ones.
set -euo pipefail

mpadec=$1
vectors=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

clip=$vectors/l2-fl10.bit  # Layer II, 32 kHz stereo, 49 frames

"$mpadec" "$clip" "$work/file.raw"
"$mpadec" - - < "$clip" > "$work/pipe.raw"
cmp -s "$work/file.raw" "$work/pipe.raw" || fail "standard input and a file decode differently"
[ "$(stat -c %s "$work/file.raw")" -eq $((50 * 4608)) ] || fail "49 frames should give 50 blocks"

# ID3v2 tags in front are stepped over, on a file and on standard input.
{ printf 'ID3\3\0\0\0\0\0\12'; head -c 10 /dev/zero; cat "$clip"; } > "$work/tagged.mp2"
"$mpadec" "$work/tagged.mp2" | cmp -s - "$work/file.raw" || fail "ID3 tag on a file"
"$mpadec" - < "$work/tagged.mp2" | cmp -s - "$work/file.raw" || fail "ID3 tag on standard input"

# f32 is twice the size; --channels 1 half; --downsample 2 a quarter.
"$mpadec" --format f32 "$clip" "$work/f32.raw"
[ "$(stat -c %s "$work/f32.raw")" -eq $((2 * 50 * 4608)) ] || fail "f32 size"
[ "$("$mpadec" --channels 1 --downsample 2 "$clip" | wc -c)" -eq $((50 * 4608 / 8)) ] ||
  fail "mono quarter-rate size"

# WAV: the same data after a 44-byte header, to a file and to standard output.
"$mpadec" --wav "$clip" "$work/out.wav"
"$mpadec" --wav "$clip" - > "$work/stdout.wav"
cmp -s "$work/out.wav" "$work/stdout.wav" || fail "WAV to a file and to standard output differ"
[ "$(head -c 4 "$work/out.wav")" = RIFF ] || fail "no RIFF header"
tail -c +45 "$work/out.wav" | cmp -s - "$work/file.raw" || fail "WAV data differs from raw"

# A float WAV holds +-1.0 (format 3, with a fact chunk giving the sample frames): read back
# to 16 bits by ffmpeg it is the s16 decode within a step of rounding, not saturated.
"$mpadec" --wav --format f32 "$clip" "$work/float.wav"
[ "$(od -An -tu2 -j20 -N2 "$work/float.wav" | tr -d ' ')" = 3 ] || fail "float WAV format tag"
[ "$(dd if="$work/float.wav" bs=1 skip=38 count=4 2> /dev/null)" = fact ] || fail "no fact chunk"
[ "$(od -An -tu4 -j46 -N4 "$work/float.wav" | tr -d ' ')" -eq $((50 * 1152)) ] ||
  fail "fact sample frames"
tail -c +59 "$work/float.wav" | cmp -s - <("$mpadec" --format f32 "$clip") &&
  fail "float WAV data still on the 16-bit scale"
ffmpeg -loglevel error -i "$work/float.wav" -f s16le - > "$work/float16.raw"
[ "$(stat -c %s "$work/float16.raw")" -eq $((50 * 4608)) ] || fail "float WAV read-back size"
paste <(od -An -v -td2 -w2 "$work/float16.raw") <(od -An -v -td2 -w2 "$work/file.raw") |
  awk '{d = $1 - $2; if (d < -1 || d > 1) bad++} END {exit bad > 0}' ||
  fail "float WAV read back at another level"

info=$("$mpadec" --info "$clip")
# The real length: 49 frames and the filterbank's tail, found by decoding.
for line in "layer: 2" "version: MPEG-1" "sample rate: 32000" "channels: 2" "bitrate: 192000" \
            "vbr: no" "length from: decoding" "samples: 57600" "total blocks: 50" \
            "pcm length: 230400"; do
  grep -qx "$line" <<< "$info" || fail "--info lacks '$line'"
done
"$mpadec" --null "$clip" || fail "--null"
# The scalar and SSE paths add in the same order: the same samples.
"$mpadec" --simd scalar "$clip" "$work/scalar.raw"
"$mpadec" --simd sse "$clip" | cmp -s - "$work/scalar.raw" || fail "--simd sse differs from scalar"

# A lame encode with a LAME tag decodes to the encoder's input length, from a file and from
# standard input alike; --no-gapless keeps the encoder delay and padding.
skipped=""
if ! command -v lame > /dev/null; then
  skipped="the gapless checks (lame is not installed)"
else
  head -c 176400 /dev/urandom > "$work/noise.raw"  # one second of 44.1 kHz stereo
  lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -V 4 "$work/noise.raw" \
    "$work/noise.mp3" 2> /dev/null
  "$mpadec" "$work/noise.mp3" "$work/gapless.raw"
  [ "$(stat -c %s "$work/gapless.raw")" -eq 176400 ] || fail "gapless length"
  "$mpadec" - < "$work/noise.mp3" | cmp -s - "$work/gapless.raw" || fail "gapless on standard input"
  [ "$("$mpadec" --no-gapless "$work/noise.mp3" | wc -c)" -gt 176400 ] || fail "--no-gapless"
  info=$("$mpadec" --info "$work/noise.mp3")
  for line in "vbr: yes" "length from: header" "encoder delay: 576" "gapless: yes" \
              "samples: 44100"; do
    grep -qx "$line" <<< "$info" || fail "--info of a VBR clip lacks '$line'"
  done
fi

status() { set +e; "$@" > /dev/null 2>&1; echo $?; set -e; }
printf 'not an MPEG audio stream' > "$work/junk"
[ "$(status "$mpadec" "$work/junk")" -eq 1 ] || fail "a refused input must give 1"
# A refusal says what was found, and 100 MB of zeros are looked at only as far as needed.
message=$("$mpadec" "$work/junk" 2>&1 >/dev/null || true)
[ "$message" = "mpadec: $work/junk: no MPEG audio frames in the first 64 KiB (it is text)" ] ||
  fail "refusal message: $message"
message=$(head -c 100000000 /dev/zero | "$mpadec" --info - 2>&1 >/dev/null || true)
[ "$message" = "mpadec: -: no MPEG audio frames in the first 64 KiB (only zero bytes)" ] ||
  fail "refusal message for zeros: $message"
: > "$work/empty.mp3"
message=$("$mpadec" "$work/empty.mp3" 2>&1 >/dev/null || true)
[ "$message" = "mpadec: $work/empty.mp3: empty (0 bytes)" ] || fail "0-byte message: $message"
[ "$(status "$mpadec" "$work/missing.mp2")" -eq 1 ] || fail "a missing input must give 1"
# --help goes to standard output with status 0 and names every option.
help=$("$mpadec" --help) || fail "--help must give 0"
for option in --format --channels --downsample --wav --no-gapless --info --null --simd --help; do
  grep -q -- "$option" <<< "$help" || fail "--help lacks $option"
done
[ "$(status "$mpadec")" -eq 2 ] || fail "no input must give 2"
[ "$(status "$mpadec" --format s8 "$clip")" -eq 2 ] || fail "a bad format must give 2"
[ "$(status "$mpadec" --channels 3 "$clip")" -eq 2 ] || fail "bad channels must give 2"
[ "$(status "$mpadec" --simd neon "$clip")" -eq 2 ] || fail "a bad --simd must give 2"
[ "$(status "$mpadec" --info "$clip" extra)" -eq 2 ] || fail "extra arguments must give 2"
if [ -n "$skipped" ]; then
  echo "SKIPPED: $skipped"
  exit 77
fi
echo "mpadec tests passed"
