#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (for example --window 1280x720).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$(nproc)" --target tarnvik
exec ./build/tarnvik "$@"
