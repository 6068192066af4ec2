#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing: the
# desktop session test plays the window on a virtual X server (Xvfb) with xdotool and grabs it
# with python3-xlib, once on a server with the core fonts of xfonts-base and once without. The
# message builder marks the phrases of the texts with MeCab over the pinned IPA dictionary and
# checks the break positions with ICU.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      lld libsdl2-dev libsdl2-mixer-dev ccache libfreetype-dev libharfbuzz-dev libpng-dev zlib1g-dev
      fonts-ipafont-gothic fonts-ipafont-mincho
      xvfb xfonts-base xdotool python3 python3-xlib
      libmicrohttpd-dev libsqlite3-dev libpq-dev postgresql
      libicu-dev libmecab-dev mecab-ipadic-utf8 universal-ctags)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
