#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and plays with.
# Idempotent: when every package on the list is installed it touches nothing; otherwise it runs
# `apt-get update` once and installs only what is missing. Each package is checked on its own
# (a half-installed or removed one counts as missing), so a list that is partly present is never
# taken for a complete one.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ ccache pkg-config
  clang-14 libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev
  libfmt-dev zlib1g-dev fonts-dejavu-core libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-dev libgles-dev libopengl-dev mesa-utils
  libimgui-dev
)

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

mapfile -t missing < <(missing_packages)
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing packages and no sudo; as root run: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"

mapfile -t still_missing < <(missing_packages)
if [ ${#still_missing[@]} -ne 0 ]; then
  echo "install-deps: still not installed after apt-get: ${still_missing[*]}" >&2
  exit 1
fi
