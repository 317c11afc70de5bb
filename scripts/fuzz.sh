#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 60),
# FUZZ_JOBS at a time (default 4), under nice.
#
#   bash scripts/fuzz.sh [--if-available] [SECONDS]
#
# The targets and their seeds are listed in tests/fuzz/seeds.txt. Inputs that reach new code stay
# in build-fuzz/corpus/<target>/ from one run to the next. An input that crashes a target, breaks
# one of its checks or hangs it is kept as build-fuzz/crashes/<target>-<kind>-<hash>: once the
# fault is mended, copy it into tests/fuzz/corpus/<target>/, where the corpus replay test checks
# it on every test run. With --if-available, a machine without clang's libFuzzer skips the run.
set -euo pipefail
cd "$(dirname "$0")/.."

optional=false
if [ "${1:-}" = "--if-available" ]; then
  optional=true
  shift
fi
seconds=${1:-60}
jobs=${FUZZ_JOBS:-4}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
if ! command -v clang++ > /dev/null || ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2> /dev/null; then
  echo "fuzz.sh: clang++ with libFuzzer (Debian clang and libclang-rt-dev) is not installed"
  $optional && exit 0
  exit 2
fi

cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNVIK_FUZZ=ON -DTARNVIK_TESTS=OFF -DTARNVIK_BENCH=OFF > /dev/null
nice cmake --build build-fuzz -j"$jobs" --target fuzz_targets

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
# The targets write their files thousands of times a second: memory beats a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The longest input a target is given, where libFuzzer's default (its largest seed, at least
# 4 KB) does not suit it.
max_len() {
  case $1 in
    # Saves are read up to the file reader's cap (kMaxFileBytes in engine/base/files.h). A cost that
    # grows with the square of the input shows only on long inputs: a parse of that kind took 3 s
    # on 10 KB of small objects in a list in this build, 8 s on the 16 KB of the longest seed.
    save_merge) echo 65536 ;;
    # Laying a document out takes time in proportion to its text, up to a second for 64 KB in
    # this build: with longer inputs the corpus fills with slow mutants and the run slows tenfold.
    document_view) echo 65536 ;;
  esac
}

mkdir -p build-fuzz/crashes build-fuzz/logs
targets=()
while read -r target patterns; do
  targets+=("$target")
  # libFuzzer takes folders: the target's seeds are gathered into one. Seeds longer than the
  # target's inputs (the deeply nested document) are left to the corpus replay test, which reads
  # them whole.
  seeds=build-fuzz/seeds/$target
  rm -rf "$seeds"
  mkdir -p "$seeds" "build-fuzz/corpus/$target"
  limit=$(max_len "$target")
  for f in tests/fuzz/corpus/"$target"/* $patterns; do
    if [ -f "$f" ] && { [ -z "$limit" ] || [ "$(stat -c %s "$f")" -le "$limit" ]; }; then cp "$f" "$seeds/$(echo "$f" | tr / _)"; fi
  done
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tests/fuzz/seeds.txt)

run() {
  local target=$1
  local extra=()
  if [ -n "$(max_len "$target")" ]; then extra=(-max_len="$(max_len "$target")"); fi
  # An input that takes seconds is a finding: the slowest sound inputs of these lengths take
  # about one.
  nice "build-fuzz/fuzz_$target" "build-fuzz/corpus/$target" "build-fuzz/seeds/$target" \
    -max_total_time="$seconds" -timeout=5 -print_final_stats=1 "${extra[@]}" \
    -artifact_prefix="build-fuzz/crashes/$target-" > "build-fuzz/logs/$target.log" 2>&1
}

echo "Fuzzing ${targets[*]}: $seconds s each, $jobs at a time"
failed=()
pids=()
names=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$target" &
  pids+=($!)
  names+=("$target")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done

printf '%-20s %14s %10s\n' target executions exec/s
for target in "${targets[@]}"; do
  log=build-fuzz/logs/$target.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-20s %14s %10s\n' "$target" "${execs:-?}" "${rate:-?}"
done
if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "fuzz.sh: $target failed; see build-fuzz/logs/$target.log"
    grep -E 'ERROR|SUMMARY|runtime error|^[a-z_]+: ' "build-fuzz/logs/$target.log" | head -5 || true
  done
  ls build-fuzz/crashes/
  exit 1
fi
