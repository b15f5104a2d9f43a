#!/usr/bin/env bash
# Builds the Debian package from the release build (cpack), checks it with lintian, and installs
# it with apt-get into a clean Debian 12 root made by mmdebstrap, where vok-sim, its pictures,
# its manual and the window must work with nothing but what the package pulls in: this proves
# the package names every library its binaries need. The root is thrown away afterwards.
# The package goes in as apt installs it on a Debian system, with what it recommends (which
# mmdebstrap's apt leaves out). Debian's own packages already in this machine's apt cache are
# lent to the root's apt, which checks them against the mirror's index as it would a download;
# the rest comes from the mirror.
# Usage: bash scripts/test-package.sh [BUILD_DIR]   (default build/release, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
started=$SECONDS

rm -f "$build"/vok-sim_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/vok-sim_*_amd64.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "cpack made no vok-sim_*_amd64.deb in $build" >&2; exit 1; }
deb=$(realpath "${debs[0]}")
version=$(sed -n -E 's/^project\(vok_sim VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || { echo "$deb is not version $version" >&2; exit 1; }
# The package holds what `cmake --install` lays out, all but the Python module (a wheel's):
# a file left out of a packaged component would still be installed, and missed only here.
staged=$(mktemp -d)
trap 'rm -rf "$staged"' EXIT
cmake --install "$build" --prefix "$staged/root/usr" >/dev/null
(cd "$staged/root" && find . \( -type f -o -type l \) -printf '%P\n' | grep -v '/dist-packages/vok_sim/' | sort) >"$staged/installed"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$staged/packaged"
if ! diff -u --label "cmake --install" --label "$(basename "$deb")" "$staged/installed" "$staged/packaged" >"$staged/diff"; then
  echo "the package's files are not those cmake --install lays out (less the Python module):" >&2
  grep '^[-+][^-+]' "$staged/diff" >&2
  exit 1
fi
echo "== $(basename "$deb"): $(du -h "$deb" | cut -f1); lintian:"
lintian --fail-on warning "$deb" || { echo "lintian finds faults in $deb" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$staged" "$root"' EXIT
# What the clean root runs once the package is in, from a folder of its own.
cat >"$root/check.sh" <<'CHECK'
set -eu
mkdir -p /root/elsewhere && cd /root/elsewhere
test "$(vok-sim --version)" = "vok-sim $1"
vok-sim run --seed 0 --json > run.json
grep -q '"seed": *0' run.json
vok-sim run --seed 0 --png x.png > /dev/null
test "$(head -c 4 x.png | tail -c 3)" = PNG
test "$(man -w vok-sim)" = /usr/share/man/man1/vok-sim.1.gz
# bash-completion came as the package recommends. A login shell, and the interactive bash of a
# new user (whose .bashrc is /etc/skel's), load vok-sim's own completion at its first Tab, as
# _completion_loader does here (it falls back to _minimal where a command has none).
dpkg-query -W -f='${Status}' bash-completion 2>/dev/null | grep -q 'install ok installed' ||
  { echo "bash-completion, which the package recommends, did not come with it" >&2; exit 1; }
for shell in "bash -lic" "bash --rcfile /etc/skel/.bashrc -ic"; do
  completion=$($shell '_completion_loader vok-sim; complete -p vok-sim' 2>/dev/null || true)
  case "$completion" in
    "complete -F _minimal "*) echo "$shell: no completion of vok-sim's own: '$completion'" >&2; exit 1 ;;
    "complete -F "*" vok-sim") ;;
    *) echo "$shell loads no completion for vok-sim: '$completion'" >&2; exit 1 ;;
  esac
done
set +e
QT_QPA_PLATFORM=offscreen timeout 5 vok-sim-window > /dev/null 2>&1
status=$?
set -e
test "$status" -eq 124 || { echo "vok-sim-window ended with status $status instead of running" >&2; exit 1; }
echo "vok-sim $1 works in the clean root: --version, run --json, run --png, man -w, completion, the window"
CHECK

# The package goes in quietly; where apt-get fails, the end of what it said names why (a full
# disk, a dependency the mirror lacks), which its status alone does not.
cat >"$root/install.sh" <<'INSTALL'
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o APT::Install-Recommends=true "$1" >/tmp/apt.log 2>&1 && exit 0
echo "apt-get could not install $1 in the clean root; the end of what it said:" >&2
tail -n 15 /tmp/apt.log >&2
exit 1
INSTALL

mirror=http://deb.debian.org/debian
mmdebstrap --quiet --mode=root --variant=apt --include=man-db --dpkgopt=force-unsafe-io \
  --setup-hook='mkdir -p "$1/var/cache/apt/archives" && find /var/cache/apt/archives -maxdepth 1 -name "*.deb" -exec cp -l -t "$1/var/cache/apt/archives/" {} + 2>/dev/null || true' \
  --customize-hook="copy-in $deb $root/install.sh $root/check.sh /tmp" \
  --customize-hook="chroot \"\$1\" sh /tmp/install.sh /tmp/$(basename "$deb")" \
  --customize-hook="chroot \"\$1\" sh /tmp/check.sh $version" \
  bookworm "$root/rootfs" \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb http://deb.debian.org/debian-security bookworm-security main"
echo "== the package installed and ran in a clean Debian 12 root in $((SECONDS - started)) s"
