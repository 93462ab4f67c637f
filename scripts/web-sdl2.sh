#!/usr/bin/env bash
# scripts/web-sdl2.sh FOLDER
#
# SDL2 for the browser build, from Debian's own libsdl2 source package: fetched with apt-get
# source through a private sources list (the system's lists and cache stay untouched), built
# once with emcmake and installed into FOLDER/install. A later run finds FOLDER/install/.done
# and does nothing, so every web build after the first reuses it.
set -euo pipefail

folder="$(mkdir -p "$1" && cd "$1" && pwd)"
install="$folder/install"
[ -f "$install/.done" ] && exit 0

for tool in emcmake emmake dpkg-source apt-get; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "web-sdl2.sh: $tool is missing; ./scripts/setup.sh --tests installs it." >&2
    exit 1
  fi
done

# The same SDL2 the desktop build uses: the version of the installed libsdl2-dev, or the one
# bookworm carries.
version="$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || true)"

apt_dir="$folder/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm-updates main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)

source_dir="$folder/source"
if [ ! -f "$source_dir/.fetched" ]; then
  echo "web-sdl2.sh: fetching Debian's libsdl2 source ${version:+($version)}"
  apt-get -qq "${apt_options[@]}" update
  rm -rf "$source_dir" && mkdir -p "$source_dir"
  (cd "$source_dir" && apt-get -qq "${apt_options[@]}" source --download-only \
     "libsdl2${version:+=$version}")
  (cd "$source_dir" && dpkg-source --no-check -x ./*.dsc sdl2 >/dev/null)
  touch "$source_dir/.fetched"
fi

# Only what the game uses: video (the page's canvas), events, audio (Web Audio), joystick and
# game controller (the Gamepad API), timers. No threads: the page has one.
build="$folder/build"
rm -rf "$build"
echo "web-sdl2.sh: building SDL2 with emscripten (about 2 minutes, once)"
emcmake cmake -S "$source_dir/sdl2" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$folder/configure.log" 2>&1 ||
  { cat "$folder/configure.log" >&2; exit 1; }
cmake --build "$build" -j "${IRVENTA_WEB_JOBS:-4}" >"$folder/build.log" 2>&1 ||
  { tail -40 "$folder/build.log" >&2; exit 1; }
cmake --install "$build" >/dev/null
touch "$install/.done"
echo "web-sdl2.sh: SDL2 for the browser is in $install"
