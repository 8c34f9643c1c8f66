#!/usr/bin/env bash
# Makes the Debian package from this build with CPack, as scripts/package.sh does from a release
# build, and checks it: exactly the files a user needs, the manual pages as the programs write
# them, computed dependencies with the faces and helpers beside them and no development package,
# the changelog's version, and no lintian error.
# Readers never stop early in a pipe here: with pipefail, the writer's SIGPIPE would fail the check.
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*"; exit 1; }

version=$(sed -n 's/^project(veve VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/out/veve_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack wrote no veve_${version}_amd64.deb: $(ls "$work/out")"

# The files, and nothing else (no tools, tests, headers or static libraries), owned by root.
id=org.example.veve_seal.veve
expected="./usr/bin/veve
./usr/bin/veve-decoder
./usr/bin/veve-render
./usr/lib/veve/plugins/veve_effects.so
./usr/share/applications/$id.desktop
./usr/share/doc/veve/changelog.gz
./usr/share/doc/veve/copyright
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man1/veve-decoder.1.gz
./usr/share/man/man1/veve-render.1.gz
./usr/share/man/man1/veve.1.gz
./usr/share/metainfo/$id.metainfo.xml
./usr/share/mime/packages/$id.xml"
dpkg-deb --contents "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort)
[ "$files" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$files") || true)"
awk '$2 != "root/root" {print; bad=1} END {exit bad}' "$work/contents" ||
  fail "files not owned by root"
for program in veve veve-decoder veve-render; do
  grep -q "^-rwxr-xr-x .* ./usr/bin/$program\$" "$work/contents" || fail "$program is not 0755"
done

dpkg-deb -x "$deb" "$work/root"
for program in veve veve-decoder veve-render; do
  [[ $(file "$work/root/usr/bin/$program") != *"not stripped"* ]] || fail "$program is not stripped"
done
[[ $(file "$work/root/usr/lib/veve/plugins/veve_effects.so") != *"not stripped"* ]] ||
  fail "veve_effects.so is not stripped"
# The installed veve-render finds the effects' module where the package puts it.
env QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/veve-render" -o "$work/plain.png"
env QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/veve-render" --effect invert=1 \
  -o "$work/inverted.png" || fail "the installed veve-render applies no effects"
! cmp -s "$work/plain.png" "$work/inverted.png" || fail "the effects changed nothing"
# The installed page is the one the installed program writes from its option table now.
env QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/veve-render" --help-man >"$work/render.1"
cmp -s "$work/render.1" <(zcat "$work/root/usr/share/man/man1/veve-render.1.gz") ||
  fail "veve-render.1.gz is not what veve-render --help-man prints"
for page in "$work"/root/usr/share/man/man1/*.gz "$work/root/usr/share/doc/veve/changelog.gz"; do
  # gzip -n: no time stamp, so that two builds give the same package
  [ "$(od -An -tu4 -j4 -N4 "$page" | tr -d ' ')" = 0 ] || fail "$page has a time stamp"
  case $page in *.1.gz)
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
      fail "man cannot format $page"
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings" ;;
  esac
done
grep -q '\\fB\\-\\-stamp\\fR \\fIIN.pdf\\fR' "$work/render.1" || fail "veve-render.1 lacks --stamp"

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = veve ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
[[ $(zcat "$work/root/usr/share/doc/veve/changelog.gz" | sed -n 1p) == "veve ($version) "* ]] ||
  fail "the changelog's first entry is not version $version"

# Depends: the linked libraries as dpkg-shlibdeps found them (with versions), what veve loads
# or runs by name, no development package, and nothing this machine could not install.
depends=$(field Depends)
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u)
grep -E -- '-dev$|-dev:' <<<"$names" && fail "a development package in Depends: $depends"
for p in libqt6sql6-sqlite qt6-translations-l10n emf2svg fonts-arphic-uming fonts-arphic-ukai \
         fonts-noto-cjk fonts-arphic-gbsn00lp fonts-liberation2 fonts-urw-base35 \
         texlive-lang-chinese; do
  grep -qx -- "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
# Every library a program links directly comes from a package in Depends. dpkg knows a file by
# the path its package gave, with or without /usr in front.
owner() {
  local real candidate o
  real=$(readlink -f "$1")
  for candidate in "$1" "/usr${1#/usr}" "${1#/usr}" "$real" "${real#/usr}"; do
    o=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$o" ] && { echo "$o"; return; }
  done
}
ldconfig -p >"$work/ldconfig"
for program in "$work"/root/usr/bin/* "$work"/root/usr/lib/veve/plugins/*.so; do
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v so="$soname" '$1 == so && /x86-64/ && !found {print $NF; found = 1}' "$work/ldconfig")
    [ -n "$path" ] || fail "$(basename "$program") needs $soname, which is not installed here"
    owner=$(owner "$path")
    grep -qx -- "$owner" <<<"$names" ||
      fail "$(basename "$program") links $soname of $owner, which Depends lacks: $depends"
  done
done
[[ $depends == *"libc6 (>= "* ]] || fail "Depends was not computed: $depends"
for p in $names; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] ||
    fail "Depends names $p, which is not installed here"
done

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian found errors"; }
# A private module is no library of the system: no ldconfig calls for it.
! grep -q maintscript-calls-ldconfig "$work/lintian.log" ||
  fail "the package calls ldconfig for a private module"
cat "$work/lintian.log"
echo "package veve_${version}_amd64.deb: complete and clean"
