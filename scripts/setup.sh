#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the tests, the tools and the
# real-window test need. Silent and quick when nothing is missing.
#
# scripts/setup.sh --tests (the README's test command) also installs what the browser build
# and its test need: emscripten and Debian's Chromium. The play command installs nothing for
# the browser.
set -euo pipefail

for_tests=0
for argument in "$@"; do
  case "$argument" in
    --tests) for_tests=1 ;;
    *) echo "usage: scripts/setup.sh [--tests]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libpng-dev libx11-dev libxext-dev libxtst-dev libxdamage-dev
  libcairo2-dev fonts-dejavu-core
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils imagemagick openbox
  # The X core fonts SDL draws its error box with: without them no box appears.
  xfonts-base
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream man-db groff dpkg-dev lintian file
)
# The web preset and its test in headless Chromium (cmake/web.cmake, tests/web).
if [ "$for_tests" -eq 1 ]; then
  packages+=(emscripten chromium)
fi

# A build folder configured before the build moved to Ninja keeps "Unix Makefiles" in its
# cache, and cmake refuses to configure it again. Only the cache goes: the folder's run
# directory, with the hall of fame played into it, stays.
here="$(cd "$(dirname "$0")/.." && pwd)"
for cache in "$here"/build/*/CMakeCache.txt; do
  [ -f "$cache" ] || continue
  if grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' "$cache"; then
    folder="$(dirname "$cache")"
    echo "setup.sh: ${folder#"$here"/} was configured for make; removing its CMake cache so that it builds with Ninja."
    rm -rf "$cache" "$folder/CMakeFiles"
  fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

user="$(id -un)"
# What a Debian installed with a root password needs before an ordinary user can install.
how_to_get_sudo() {
  cat >&2 <<EOF
To get there, as root (log in as root, or run: su -), run:
    apt-get update && apt-get install sudo git
    usermod -aG sudo $user
then log out and in again (the new group counts from the next login), and run
./scripts/setup.sh once more. Or run ./scripts/setup.sh as root.
EOF
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup.sh: installing packages needs root, and sudo is not installed." >&2
    how_to_get_sudo
    exit 1
  fi
  sudo=(sudo)
fi

echo "setup.sh: installing ${#missing[@]} Debian packages and what they need (on a fresh Debian 12"
echo "about 460 packages: 270 MB to download, 1.1 GB on disk, 2 minutes once downloaded):"
echo "    ${missing[*]}"
if [ ${#sudo[@]} -gt 0 ]; then
  echo "sudo asks for the password of $user once."
  if ! sudo -v; then
    echo "setup.sh: sudo did not let $user install (its reason is above). If $user may not use" >&2
    echo "sudo yet:" >&2
    how_to_get_sudo
    exit 1
  fi
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
echo "setup.sh: done."
