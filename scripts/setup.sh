#!/bin/sh
# Installs from Debian's packages whatever the build, the program and its
# tests need; quick when everything is already there.
set -eu

packages="g++ make cmake libfltk1.3-dev fluid libjpeg62-turbo-dev libpng-dev zlib1g-dev libbz2-dev liblzma-dev
  r-base-core r-cran-gplots
  libtiff-dev libfontconfig-dev fonts-wqy-microhei fonts-noto-color-emoji tesseract-ocr-chi-sim
  xvfb xdotool x11-utils imagemagick libgtest-dev libglib2.0-bin
  libx11-dev libxfixes-dev libxtst-dev procps tesseract-ocr locales xclip
  clang libclang-rt-14-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
