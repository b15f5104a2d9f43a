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
  python3-pandas python3-tqdm python3-mypy python3-nbclient python3-ipykernel python3-nbformat jupyter-notebook
  emscripten chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver
  help2man man-db bash-completion desktop-file-utils lintian mmdebstrap python3-skbuild python3-build python3-venv python3-pip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# apt-get, waiting up to five minutes (and saying so) while another package manager holds
# its lock, as an unattended upgrade on a fresh machine often does.
apt_waiting() {
  local waited=0 log
  log=$(mktemp)
  until DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>"$log"; do
    if ! grep -q "Could not get lock" "$log" || ((waited >= 300)); then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    ((waited == 0)) && echo "Another package manager holds apt's lock: waiting for it (up to 5 minutes)" >&2
    sleep 5
    waited=$((waited + 5))
  done
  cat "$log" >&2
  rm -f "$log"
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt_waiting update -qq
  apt_waiting install -y -qq "${missing[@]}"
fi
