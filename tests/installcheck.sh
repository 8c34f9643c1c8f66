#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs: both programs,
# the desktop entry, the icon, the design-file type and the AppStream metadata, each passing
# its validator.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.example.veve_seal.veve
share=$prefix/share
for f in bin/veve bin/veve-render share/applications/$id.desktop \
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
echo "installed and valid"
