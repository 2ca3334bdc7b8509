#!/bin/sh
# Installs from Debian's packages whatever the build, the program and its
# tests need (with --run, only what building and running the program
# needs); quick when everything is already there.
set -eu

# Building and running: the compiler, the toolkit, the picture and
# compression libraries, R with gplots, and fonts for names in any script.
packages="g++ make cmake libfltk1.3-dev fluid libjpeg62-turbo-dev libpng-dev zlib1g-dev libbz2-dev liblzma-dev
  libtiff-dev libfontconfig-dev libx11-dev r-base-core r-cran-gplots fonts-wqy-microhei fonts-noto-color-emoji"
# The tests: an X server of their own driven as a person would, OCR,
# GoogleTest, clang's sanitizers and fuzzer, what they read back with, and
# pandas and a spreadsheet for the manual's recipes.
tests="tesseract-ocr tesseract-ocr-chi-sim xvfb xdotool x11-utils imagemagick libgtest-dev libglib2.0-bin
  libxfixes-dev libxtst-dev procps locales xclip clang libclang-rt-14-dev
  python3-pandas libreoffice-calc-nogui"

case "${1:-}" in
  --run) ;;
  "") packages="$packages $tests" ;;
  *) echo "usage: $0 [--run]   (--run: only what running the program needs)" >&2; exit 2 ;;
esac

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
