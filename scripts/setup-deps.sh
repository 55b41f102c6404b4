#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and nothing when it is all there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld ccache
  qt6-base-dev libgl-dev
  libssl-dev libsqlite3-dev libxml2-dev libzip-dev libcurl4-openssl-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  yaz libyaz-dev
  xvfb xauth libx11-dev libxtst-dev desktop-file-utils fonts-dejavu-core
  python3 python3-stdnum openssl tshark
  poppler-utils libmarc-lint-perl libbusiness-edifact-interchange-perl
  libreoffice-writer-nogui cups cups-bsd printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
