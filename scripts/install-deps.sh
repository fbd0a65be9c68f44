#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and plays with.
# Idempotent: when all packages are present it touches nothing; otherwise it runs
# `apt-get update` once and installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ ccache pkg-config
  clang-14 libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev
  libfmt-dev zlib1g-dev fonts-dejavu-core libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-dev libgles-dev mesa-utils
  libimgui-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
