#!/bin/bash
# The installed game: an install into a temporary DESTDIR checked file by file,
# the launcher and VIEW run from the installed files, and the Debian package
# built, compared with the install and checked by lintian.
#
#   install_test.sh BUILD_DIR
# Exits 0 when every check passes, 1 otherwise. Every run of the game is
# scripted (headless, virtual clock) and limited in time.
set -u

if [ $# -ne 1 ]; then
  echo "usage: install_test.sh BUILD_DIR" >&2
  exit 2
fi
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli groff identify convert \
  timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "install test: $tool is missing" >&2
    exit 1
  fi
done

id=invalid.cardomat.cardomat
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
maintainer="Cardomat CGA developers <cardomat@cardomat.invalid>"
icon_sizes="16 32 48 64 128 256"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command; when it fails, the check fails with the command's output.
check() {
  local what=$1
  shift
  if ! "$@" >"$work/check.out" 2>&1; then
    fail "$what"
    sed 's/^/    /' "$work/check.out" >&2
  fi
}

# The files and links below a directory, one relative path a line, sorted.
list_tree() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# --- The install, file by file ------------------------------------------------

dest=$work/dest
if ! DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.out" 2>&1; then
  cat "$work/install.out" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi
usr=$dest/usr

{
  echo usr/bin/cardomat
  echo usr/bin/crdmtcga
  echo "usr/share/applications/$id.desktop"
  for f in CRDMTCGA.DOC NOTICE README.md changelog.gz copyright; do
    echo "usr/share/doc/cardomat/$f"
  done
  for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x$size/apps/cardomat.png"; done
  echo usr/share/man/man6/cardomat.6.gz
  echo usr/share/man/man6/crdmtcga.6.gz
  echo "usr/share/metainfo/$id.metainfo.xml"
} | LC_ALL=C sort >"$work/expected.list"
list_tree "$dest" >"$work/installed.list"
check "the installed files are the expected ones" diff "$work/expected.list" "$work/installed.list"

for program in cardomat crdmtcga; do
  [ -x "$usr/bin/$program" ] || fail "$program is not executable"
done
check "the launcher is a POSIX shell script" sh -n "$usr/bin/cardomat"
[ "$(head -n 1 "$usr/bin/cardomat")" = "#!/bin/sh" ] || fail "the launcher does not start with #!/bin/sh"
[ "$(dd if="$usr/bin/crdmtcga" bs=4 count=1 2>/dev/null)" = $'\x7fELF' ] ||
  fail "crdmtcga is not a program"

desktop=$usr/share/applications/$id.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
for line in "Exec=cardomat" "Icon=cardomat" "Categories=Game;CardGame;" "Terminal=false"; do
  grep -qx -- "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -q '^Comment=.' "$desktop" || fail "the desktop entry has no comment"

# Each icon: a PNG of its size with an alpha channel, transparent in the corner
# (the background) and opaque in the middle (the card).
for size in $icon_sizes; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/cardomat.png
  got=$(identify -format '%m %w %h %A' "$icon" 2>&1)
  case $got in
    "PNG $size $size "[Bb]lend | "PNG $size $size "[Tt]rue) ;;
    *) fail "icon $size: '$got', not a ${size}x$size PNG with transparency" ;;
  esac
  alpha=$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info: 2>&1)
  [ "$alpha" = "0 1" ] || fail "icon $size: corner and middle alpha are '$alpha', not '0 1'"
done
# The 16-pixel icon is drawn pixel for pixel: each pixel wholly there or not, in the
# palette's colours, the card 12 pixels wide.
icon16=$usr/share/icons/hicolor/16x16/apps/cardomat.png
alphas=$(convert "$icon16" -alpha extract -format '%c' histogram:info:- | grep -c .)
colours=$(convert "$icon16" -background black -alpha remove -unique-colors -format '%w' info:)
width=$(convert "$icon16" -alpha extract -trim -format '%w' info:)
[ "$alphas $colours $width" = "2 3 12" ] ||
  fail "icon 16: $alphas alpha values, $colours colours, $width columns; want 2, 3 (black, white, magenta) and 12"

man6=$usr/share/man/man6
if zcat "$man6/crdmtcga.6.gz" >"$work/crdmtcga.6"; then
  groff -man -ww -z "$work/crdmtcga.6" >"$work/groff.out" 2>&1
  [ -s "$work/groff.out" ] && fail "groff warns about the manual page: $(cat "$work/groff.out")"
  check "the installed manual page is doc/crdmtcga.6" cmp "$work/crdmtcga.6" \
    "$source_dir/doc/crdmtcga.6"
else
  fail "the manual page is not gzip-compressed"
fi
[ "$(readlink "$man6/cardomat.6.gz")" = crdmtcga.6.gz ] ||
  fail "cardomat.6.gz does not link to crdmtcga.6.gz"

check "appstreamcli validate" appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not launch $id.desktop"

check "the documentation file lies where VIEW looks" cmp "$usr/share/doc/cardomat/CRDMTCGA.DOC" \
  "$source_dir/doc/CRDMTCGA.DOC"

# --- The installed programs, run --------------------------------------------

unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE CARDOMAT_SNAPSHOT XDG_DATA_HOME
# A sanitizer build's leak checker skips only the system libraries that tests/lsan.supp names.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
# QUIT on the title screen; the wait keeps the script going through the support notice.
printf 'key Q\nwait 10\n' >"$work/quit.script"
: >"$work/empty.script"

# Runs PROGRAM WORDS... in directory $work/elsewhere, headless with the script $script,
# with HOME=$work/home and the extra environment in $extra_env; sets $status and $output.
run_installed() {
  local program=$1
  shift
  output=$(cd "$work/elsewhere" && env HOME="$work/home" CARDOMAT_VIDEO=headless \
    CARDOMAT_INPUT="$script" ${extra_env:-} timeout -k 2 20 "$program" "$@" </dev/null 2>&1)
  status=$?
}

# The files below $work, outside the script files, one a line.
files_written() { (cd "$work" && find home elsewhere xdg -type f 2>/dev/null | LC_ALL=C sort); }

fresh_dirs() {
  rm -rf "$work/home" "$work/elsewhere" "$work/xdg"
  mkdir -p "$work/home" "$work/elsewhere"
}

# Launcher with HOME only: the directory is made and holds the game's files.
fresh_dirs
script=$work/quit.script extra_env="" run_installed "$usr/bin/cardomat"
[ "$status" -eq 0 ] || fail "cardomat then QUIT ended with $status, not 0: $output"
saves=home/.local/share/cardomat
[ -d "$work/$saves" ] || fail "the launcher did not create ~/.local/share/cardomat"
written=$(files_written)
expected_files=$(printf '%s\n' "$saves/CARDOMAT.CFG" "$saves/CARDOMAT.STA")
[ "$written" = "$expected_files" ] ||
  fail "after cardomat and QUIT the files are '$written', not '$expected_files'"

# An absolute XDG_DATA_HOME holds the directory instead.
fresh_dirs
script=$work/quit.script extra_env="XDG_DATA_HOME=$work/xdg" run_installed "$usr/bin/cardomat"
[ "$status" -eq 0 ] || fail "cardomat with XDG_DATA_HOME then QUIT ended with $status: $output"
written=$(files_written)
expected_files=$(printf '%s\n' xdg/cardomat/CARDOMAT.CFG xdg/cardomat/CARDOMAT.STA)
[ "$written" = "$expected_files" ] ||
  fail "with XDG_DATA_HOME the files are '$written', not '$expected_files'"

# A relative XDG_DATA_HOME counts as unset; the words reach the game (the usage
# text of /?), and the launcher finds the game when started by a relative path
# through a link in another directory.
fresh_dirs
mkdir -p "$work/links"
ln -sf ../dest/usr/bin/cardomat "$work/links/cardomat"
output=$(cd "$work/elsewhere" && env HOME="$work/home" XDG_DATA_HOME=relative \
  CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/empty.script" \
  timeout -k 2 20 ../links/cardomat '/?' </dev/null 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "cardomat /? ended with $status, not 0: $output"
case $output in
  *"Version: $version"*"Up to Six command line parameters can be used."*) ;;
  *) fail "cardomat /? did not print the usage text: $output" ;;
esac
[ -d "$work/home/.local/share/cardomat" ] ||
  fail "with a relative XDG_DATA_HOME the launcher did not use ~/.local/share"
[ -e "$work/elsewhere/relative" ] && fail "the launcher made a directory for a relative XDG_DATA_HOME"

# Without HOME the launcher says so and starts nothing.
output=$(cd "$work/elsewhere" && env -u HOME -u XDG_DATA_HOME timeout -k 2 20 \
  "$usr/bin/cardomat" </dev/null 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "cardomat without HOME ended with 0"
case $output in *HOME*) ;; *) fail "cardomat without HOME did not name HOME: $output" ;; esac

# A relative HOME counts as unset too, as a relative XDG_DATA_HOME does: nothing is
# made, and a CDPATH that holds such a directory sends the launcher nowhere.
mkdir -p "$work/cdpath/relhome/.local/share/cardomat"
output=$(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME=relhome CDPATH="$work/cdpath" \
  CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/quit.script" timeout -k 2 20 \
  "$usr/bin/cardomat" </dev/null 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "cardomat with a relative HOME ended with 0"
case $output in *HOME*) ;; *) fail "cardomat with a relative HOME did not name HOME: $output" ;; esac
[ -e "$work/elsewhere/relhome" ] && fail "the launcher made a directory for a relative HOME"
[ -z "$(ls -A "$work/cdpath/relhome/.local/share/cardomat")" ] ||
  fail "the launcher went to the CDPATH's directory for a relative HOME"

# A backslash in HOME is part of a name: the files go below it, not below home/x.
fresh_dirs
rm -rf "$work/home\\x"
mkdir -p "$work/home\\x" "$work/home/x/.local/share/cardomat"
output=$(cd "$work/elsewhere" && env HOME="$work/home\\x" CDPATH="$work/home/x" \
  CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/quit.script" timeout -k 2 20 \
  "$usr/bin/cardomat" </dev/null 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "cardomat with a backslash in HOME then QUIT ended with $status: $output"
written=$(cd "$work" && find home 'home\x' -type f | LC_ALL=C sort)
expected_files=$(printf '%s\n' 'home\x/.local/share/cardomat/CARDOMAT.CFG' \
  'home\x/.local/share/cardomat/CARDOMAT.STA')
[ "$written" = "$expected_files" ] ||
  fail "with a backslash in HOME the files are '$written', not '$expected_files'"

# VIEW from an unrelated directory finds the installed documentation file. Escape
# ends the viewer; were the file not found, the game would start, find no use for
# Escape on the title screen and end its script with 86.
printf 'key esc\n' >"$work/escape.script"
first_line=$(grep -m 1 '[^[:space:]]' "$source_dir/doc/CRDMTCGA.DOC" | tr -d '\r')
view_installed() {
  local program=$1
  fresh_dirs
  output=$(cd "$work/elsewhere" && env HOME="$work/home" CARDOMAT_VIDEO=headless \
    CARDOMAT_INPUT="$work/escape.script" timeout -k 2 20 "$program" VIEW </dev/null 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$program VIEW ended with $status, not 0: $output"
  case $output in
    *"$first_line"*"HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT."*) ;;
    *) fail "$program VIEW did not show the installed CRDMTCGA.DOC: $output" ;;
  esac
}
view_installed "$usr/bin/crdmtcga"

# --- The Debian package -------------------------------------------------------

pkgdir=$work/pkg
if ! (cd "$build" && cpack -G DEB -B "$pkgdir") >"$work/cpack.out" 2>&1; then
  cat "$work/cpack.out" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
deb=$(ls "$pkgdir"/cardomat_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  echo "FAIL: cpack made no cardomat_*.deb" >&2
  exit 1
fi
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cardomat ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', not $version"
[ "$(field Maintainer)" = "$maintainer" ] || fail "maintainer '$(field Maintainer)'"
[ "$(field Section)" = games ] || fail "section '$(field Section)'"
[ -n "$(field Description)" ] || fail "the package has no description"
for library in libsdl2 libpng16 libc6; do
  field Depends | grep -q "$library" || fail "Depends lacks $library: $(field Depends)"
done

# The package holds what the install holds, with the programs in /usr/games.
root=$work/root
dpkg-deb -x "$deb" "$root"
list_tree "$root" | sed 's|^usr/games/|usr/bin/|' | LC_ALL=C sort >"$work/package.list"
check "the package holds the installed files" diff "$work/installed.list" "$work/package.list"
while read -r path; do
  case $path in
    usr/bin/crdmtcga) ;;  # stripped in the package
    usr/bin/*) check "$path in the package" cmp "$dest/$path" "$root/${path/usr\/bin/usr\/games}" ;;
    *) [ -L "$dest/$path" ] || check "$path in the package" cmp "$dest/$path" "$root/$path" ;;
  esac
done <"$work/installed.list"

# From the package's layout too, VIEW finds the documentation beside games/.
view_installed "$root/usr/games/crdmtcga"

lintian --fail-on error "$deb" >"$work/lintian.out" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.out"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors on the package"

if [ "$failures" -ne 0 ]; then
  echo "install test: $failures check(s) failed" >&2
  exit 1
fi
echo "install test: every check passed"
