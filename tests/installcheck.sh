#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: both programs,
# their decoder and the effects' module,
# the desktop entry, the icon, the design-file type and the AppStream metadata, each passing
# its validator.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.example.veve_seal.veve
share=$prefix/share
for f in bin/veve bin/veve-render bin/veve-decoder share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/$id.svg share/mime/packages/$id.xml \
         share/metainfo/$id.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
grep -q '^Exec=veve %f$' "$share/applications/$id.desktop"
# The type database built from our file maps *.veve to the design type.
update-mime-database "$share/mime" 2>/dev/null # it notes that the prefix is not searched
grep -q '^application/x-veve-design:\*\.veve$' "$share/mime/globs"
version=$(sed -n 's/^project(veve VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ "$("$prefix/bin/veve-render" --version 2>/dev/null)" = "veve-render $version" ]
[ "$("$prefix/bin/veve" --version 2>/dev/null)" = "veve $version" ]
# The decoder beside the programs is the one they run: a figure read by the installed
# veve-render, with no override in the environment.
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cp "$(dirname "$0")/data/figures/figure.png" "$work/figure.png"
env -u VEVE_DECODER QT_QPA_PLATFORM=offscreen "$prefix/bin/veve-render" --kind N1 \
  --set CB_STYLE=1 --set SPB_W=20 --set SPB_H=20 --figure "$work/figure.png" -o "$work/out.bmp"
[ -s "$work/out.bmp" ]
{ "$prefix/bin/veve-decoder" 2>&1 || true; } | grep -q 'not run by hand'
# The effects' module is where the installed programs look for it: an effect changes the picture.
env -u VEVE_EFFECTS_MODULE QT_QPA_PLATFORM=offscreen "$prefix/bin/veve-render" -o "$work/plain.png"
env -u VEVE_EFFECTS_MODULE QT_QPA_PLATFORM=offscreen "$prefix/bin/veve-render" --effect invert=1 \
  -o "$work/inverted.png"
! cmp -s "$work/plain.png" "$work/inverted.png"
echo "installed and valid"
