# Shared by the benchmarks that draw on a virtual X display; sourced, never run.

# bench_prepare NAME BUILD TOOLS -- TARGETS...: installs what `scripts/setup.sh --bench` brings,
# leaves the benchmark (exit 0, with a line) when one of TOOLS is still missing, and builds TARGETS
# in BUILD.
bench_prepare() {
  local name=$1 build=$2 tools=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do tools+=("$1"); shift; done
  shift
  if ! bash scripts/setup.sh --bench > /dev/null; then
    echo "$name skipped: scripts/setup.sh --bench could not install its packages"
    exit 0
  fi
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" > /dev/null; then
      echo "$name skipped: $tool is not installed (scripts/setup.sh --bench installs it)"
      exit 0
    fi
  done
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build" -j"${BENCH_JOBS:-4}" --target "$@" > /dev/null
}

# start_display WxH LOG: an Xvfb display of that size on the first free number, as DISPLAY; its
# process id in xpid.
start_display() {
  local n=77
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp > "$2" 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
}
