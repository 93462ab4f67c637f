#!/usr/bin/env bash
# tests/web/build_page.sh SOURCE_DIR BUILD_DIR RUN_DIR
# The web preset built beside the desktop build: code the browser's C++ library cannot compile
# fails here. SDL2 for the browser is built into BUILD_DIR once and reused.
set -euo pipefail
source_dir="$1" build_dir="$2" run_dir="$3"
for tool in em++ emcmake chromium; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "build_page.sh: $tool is missing: ./scripts/setup.sh --tests installs it" >&2
    exit 1
  fi
done
cd "$source_dir"
cmake --preset web -B "$build_dir" -DIRVENTA_WEB_DATA="$run_dir" >/dev/null
cmake --build "$build_dir" -j "${IRVENTA_WEB_JOBS:-4}"
