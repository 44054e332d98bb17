#!/usr/bin/env bash
# Makes the Debian package with cpack, unpacks it into a scratch root (dpkg -x) and checks
# what a user gets: the dependencies found from the binaries, the installed tools running,
# embed taking the installed bare player, export-html and export-site taking the installed web
# player, the desktop entries (shows and folders), the MIME type of *.show, the man pages, and
# lintian's verdict (errors fail; warnings and the rest are printed).
# Usage: package_test.sh WORK_DIR CPACK CPACK_CONFIG MPEG_FILE SHOW_PACKAGE
set -euo pipefail
work=$1 cpack=$2 config=$3 clip=$4 show=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb in $work/out"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for library in libqt6widgets6 libsdl2-2.0-0 libjpeg62-turbo libc6; do
  [[ $depends == *"$library "* ]] || fail "no dependency on $library"
done

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
"$usr/bin/slideshow-pack" --help | grep -q '^usage: slideshow-pack create' ||
  fail "the installed slideshow-pack --help does not print the usage"
info=$("$usr/bin/mpadec" --info "$clip") || fail "the installed mpadec --info failed"
grep -q '^layer: 3$' <<<"$info" || fail "mpadec --info: $info"
[ -x "$usr/bin/slideshow" ] || fail "no installed player"

# Without --player, the installed tool embeds into the installed bare player.
bare=$usr/lib/slideshow/slideshow-bare
"$usr/bin/slideshow-pack" embed -o "$work/carrying" "$show" || fail "embed failed"
cmp -s -n "$(stat -c %s "$bare")" "$bare" "$work/carrying" ||
  fail "embed did not copy the installed bare player"
[ "$(stat -c %s "$work/carrying")" -gt "$(stat -c %s "$bare")" ] || fail "embed carried nothing"

# The installed tool exports web pages and sites with the installed web player: marked here,
# so that a page made with the build tree's player would show.
web=$usr/share/slideshow/slideshow-web.js
[ -f "$web" ] || fail "no web player in the package (build-web.sh builds it)"
echo '// the installed web player' >>"$web"
"$usr/bin/slideshow-pack" export-html -o "$work/show.html" "$show" || fail "export-html failed"
grep -q '^// the installed web player$' "$work/show.html" ||
  fail "export-html did not take the installed web player"
"$usr/bin/slideshow-pack" export-site -o "$work/site" "$show" || fail "export-site failed"
cmp -s "$web" "$work/site/slideshow-web.js" ||
  fail "export-site did not copy the installed web player"
cmp -s "$show" "$work/site/$(basename "$show")" ||
  fail "export-site did not copy the package as it is"
grep -q 'src="slideshow-web.js"' "$work/site/index.html" || fail "the site's page does not load its player"

for entry in slideshow slideshow-folder; do
  desktop-file-validate "$usr/share/applications/$entry.desktop" ||
    fail "the desktop entry $entry is not valid"
done
grep -qx 'MimeType=inode/directory;' "$usr/share/applications/slideshow-folder.desktop" ||
  fail "the folder entry does not take folders"
[ -f "$usr/share/icons/hicolor/32x32/apps/slideshow.png" ] || fail "no icon"
cp -r "$usr/share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null
grep -qx '[0-9]*:application/x-slideshow:\*\.show' "$work/mime/globs2" ||
  fail "*.show is not known as application/x-slideshow"
for page in slideshow slideshow-pack mpadec; do
  file=$usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "no man page $page(1)"
  warnings=$(zcat "$file" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page $page(1): $warnings"
done

# lintian complains about running as root; that line is left out of its report.
set +e
lintian --fail-on error --display-level '>=pedantic' --display-experimental "$deb" \
  >"$work/lintian.txt" 2>&1
verdict=$?
set -e
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ $verdict -eq 0 ] || fail "lintian found errors"
echo "PASS: debian_package"
