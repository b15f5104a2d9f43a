#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libfmt-dev libboost-math-dev
  qt6-base-dev fonts-dejavu-core xvfb xauth
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-distributed python3-pytest python3-matplotlib
  libgif-dev libavcodec-dev libavformat-dev libavutil-dev libswscale-dev pkg-config
  clang-format strace
  python3-pandas python3-tqdm python3-mypy python3-nbclient python3-ipykernel python3-nbformat
  emscripten chromium chromium-driver python3-selenium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
