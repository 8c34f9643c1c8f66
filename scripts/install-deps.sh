#!/usr/bin/env bash
# Installs what building, running and testing veve needs on Debian 12.
# Works as root, or as a normal user with sudo. Skips apt when everything is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev
  nlohmann-json3-dev libbenchmark-dev
  libopencv-imgproc-dev libgif-dev libimagequant-dev emf2svg librsvg2-bin
  libwmf-dev libseccomp-dev libqpdf-dev qpdf libpoppler-qt6-dev libexpat1-dev libjpeg-dev libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev libx11-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-arphic-uming fonts-arphic-ukai fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core fontconfig
  fonts-arphic-gbsn00lp fonts-liberation2 texlive-lang-chinese
  xvfb xauth poppler-utils desktop-file-utils appstream shared-mime-info
  dpkg-dev file lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
