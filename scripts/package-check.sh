#!/usr/bin/env bash
# The package's whole life on a fresh, minimal Debian 12: apt installs it with what it depends on,
# veve-render runs and writes a seal as PNG and SVG in every mapped face, the designer shows its
# window under Xvfb, and a purge leaves no file of it behind. Needs root (chroot and mounts).
# Usage: scripts/package-check.sh [PACKAGE.deb]   (default: dist/veve_VERSION_amd64.deb, as
# scripts/package.sh writes it). The screenshot is kept as $VEVE_CHECK_SCREENSHOT (default
# /tmp/veve-package-check.png). The minimal root is made once with debootstrap and kept in
# ${XDG_CACHE_HOME:-~/.cache}/fresh-root/bookworm (where ../shared/tools/fresh-check keeps its
# own), and copied for each run; the copy is removed afterwards.
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "package-check needs root (chroot, mounts)"; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(veve VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
deb=$(realpath "${1:-$top/dist/veve_${version}_amd64.deb}")
[ -f "$deb" ] || { echo "no package $deb: run scripts/package.sh first"; exit 2; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/fresh-root
base=$cache/bookworm
if [ ! -f "$base/.ok" ]; then
  command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
  echo "making a minimal Debian 12 root (once) ..."
  mkdir -p "$cache"
  rm -rf --one-file-system "$base"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/"
    rm -f "$base/etc/apt/sources.list"
  fi
  touch "$base/.ok"
fi

root=$(mktemp -d "$cache/package-check.XXXXXX")
cleanup() {
  for m in dev/pts dev proc; do
    if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
echo "copying the fresh root ..."
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

# What runs inside the root; its output is the check's report.
cat >"$root/tmp/inside.sh" <<'INSIDE'
set -euo pipefail
deb=$1
export DEBIAN_FRONTEND=noninteractive
step() { echo; echo "== $*"; }
fail() { echo "FAILED: $*"; exit 1; }

step "apt-get install ./$(basename "$deb")"
apt-get update -q >/dev/null
apt-get install -y -q "$deb" >/tmp/apt-install.log 2>&1 ||
  { tail -n 30 /tmp/apt-install.log; fail "apt could not install the package"; }
grep -E '^(Need to get|After this operation)' /tmp/apt-install.log || true
dpkg -L veve >/tmp/veve.list
echo "$(wc -l </tmp/veve.list) paths installed"

step "veve-render --version"
veve-render --version
[ "$(veve-render --version)" = "veve-render $(dpkg-query -W -f='${Version}' veve)" ] ||
  fail "the version is not the package's"

step "a seal as PNG and SVG, in every face the catalogue maps"
cd /tmp
veve-render -o /tmp/x.png
[ "$(head -c 8 /tmp/x.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "x.png is no PNG"
veve-render --template invoice -o /tmp/x.svg
grep -q '<svg' /tmp/x.svg || fail "x.svg is no SVG"
ls -l /tmp/x.png /tmp/x.svg
for faces in "FONTD=宋体 FONTD2=黑体 FONT_CODE=仿宋" "FONTD=楷体 FONTD2=Arial FONT_CODE=黑体"; do
  args=()
  for f in $faces; do args+=(--set "$f"); done
  veve-render --kind C0 --set TXT_CODE=发票专用章 "${args[@]}" -o /tmp/faces.png 2>/tmp/faces.err ||
    { cat /tmp/faces.err; fail "veve-render failed with $faces"; }
  ! grep -i 'no face' /tmp/faces.err || fail "a face is missing: $faces"
  echo "faces found: $faces"
done

step "effects through the installed module"
veve-render -o /tmp/plain.png
veve-render --effect blur=3 --effect invert=1 -o /tmp/effects.png 2>/tmp/effects.err ||
  { cat /tmp/effects.err; fail "veve-render could not apply effects"; }
! cmp -s /tmp/plain.png /tmp/effects.png || fail "the effects changed nothing"
grep -q '/veve_effects.so$' /tmp/veve.list || fail "the package lacks the effects module"
echo "effects module: $(grep '/veve_effects.so$' /tmp/veve.list)"

step "the design-file type and the menu entry"
if [ -x /usr/bin/update-mime-database ]; then
  [ -f /usr/share/mime/application/x-veve-design.xml ] || fail "the MIME database lacks .veve"
  echo "MIME database: application/x-veve-design"
fi
if [ -x /usr/bin/update-desktop-database ]; then
  grep -q 'x-veve-design=org.example.veve_seal.veve.desktop' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database lacks veve"
  echo "desktop database: .veve opens with veve"
fi

step "veve under Xvfb"
apt-get install -y -q --no-install-recommends xvfb x11-utils x11-apps netpbm >/tmp/apt-x.log 2>&1 ||
  { tail -n 20 /tmp/apt-x.log; fail "cannot install xvfb"; }
# Xvfb picks a free display itself: X's abstract sockets are shared with the host's other
# servers, chroot or not. It says the number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.log 2>&1 &
xvfb=$!
veve=""
trap 'kill $xvfb $veve 2>/dev/null || true' EXIT # also when a check fails
for _ in $(seq 300); do [ -s /tmp/display ] && break; sleep 0.2; done
[ -s /tmp/display ] || { cat /tmp/xvfb.log; fail "Xvfb did not start within 60 s"; }
export DISPLAY=:$(cat /tmp/display)
veve >/tmp/veve.log 2>&1 &
veve=$!
# Qt names veve's windows by the program (WM_CLASS); the main one must be mapped on the screen.
shown=""
for _ in $(seq 120); do
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("veve" "[^"]*"\)/ {print $1}'); do
    if [[ $(xwininfo -id "$id" 2>/dev/null) == *"Map State: IsViewable"* ]]; then
      shown=$(xwininfo -root -tree | grep "^ *$id " || true)
      break
    fi
  done
  [ -n "$shown" ] && break
  kill -0 $veve 2>/dev/null || { cat /tmp/veve.log; fail "veve ended before it showed a window"; }
  sleep 0.5
done
[ -n "$shown" ] || { cat /tmp/veve.log; fail "no window of veve within 60 s"; }
echo "window: $(echo "$shown" | sed 's/^ *//')"
sleep 2 # the first pass draws the seal
xwd -root -silent >/tmp/screen.xwd
[ -s /tmp/screen.xwd ] || fail "empty screenshot"
xwdtopnm /tmp/screen.xwd 2>/dev/null | pnmtopng >/tmp/screen.png 2>/dev/null
echo "screenshot: $(stat -c %s /tmp/screen.xwd) bytes"
kill $veve
wait $veve 2>/dev/null || true
kill $xvfb
wait $xvfb 2>/dev/null || true

step "apt-get purge -y veve"
apt-get purge -y -q veve >/tmp/apt-purge.log 2>&1 || { cat /tmp/apt-purge.log; fail "purge failed"; }
left=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder may stay only while another package owns it too (/usr/share/man/man1, ...).
  if [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
  echo "left behind: $path"
  left=1
done </tmp/veve.list
[ -f /usr/share/mime/application/x-veve-design.xml ] && { echo "left behind: the MIME type"; left=1; }
grep -qs 'veve' /usr/share/applications/mimeinfo.cache && { echo "left behind: the desktop entry"; left=1; }
[ $left = 0 ] || fail "the purge left files of veve"
echo "nothing of veve is left ($(wc -l </tmp/veve.list) paths checked)"
echo
echo "package-check: passed"
INSIDE

echo "checking $(basename "$deb") on a fresh Debian 12 root ..."
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash /tmp/inside.sh "/tmp/$(basename "$deb")" || status=$?
if [ -s "$root/tmp/screen.png" ]; then
  cp "$root/tmp/screen.png" "${VEVE_CHECK_SCREENSHOT:-/tmp/veve-package-check.png}"
fi
exit $status
