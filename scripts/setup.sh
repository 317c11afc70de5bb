#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and run Tarnvik: the Debian packages and
# the Bungee font (from the npm registry). Safe to run again: it only fetches what is missing.
# clang and its sanitizer runtimes are there for scripts/test.sh, whose sanitizer pass builds with
# clang (the release pass with gcc) and whose fuzzing needs libFuzzer.
# With --bench it also installs the virtual X display (and its software OpenGL) that the windowed
# benchmarks (bench/windowed.sh, bench/minimised.sh) draw on, and the window manager and X tools
# with which bench/minimised.sh minimises the window; nothing else needs them.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libcairo2-dev libpng-dev zlib1g-dev libjpeg-dev libgumbo-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(xvfb libgl1-mesa-dri openbox xdotool x11-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Any npm will do (some machines carry one outside Debian's packages).
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

font=.cache/fonts/Bungee-Regular.ttf
if [ ! -s "$font" ]; then
  echo "Fetching the Bungee font from the npm registry"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent @expo-google-fonts/bungee > /dev/null)
  tar -xzf "$tmp"/expo-google-fonts-bungee-*.tgz -C "$tmp" package/400Regular/Bungee_400Regular.ttf
  mkdir -p "$(dirname "$font")"
  cp "$tmp/package/400Regular/Bungee_400Regular.ttf" "$font"
fi
