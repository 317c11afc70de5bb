#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a release build with gcc, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer (with the random-play soak) in a build with clang,
# so that both compilers build the whole tree, then each fuzz target for 10 seconds. setup.sh
# installs clang; where it is missing all the same, the sanitizer pass is built with gcc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600

compiler=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)
if command -v clang++ > /dev/null; then compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++); fi
# A folder that the other compiler built is configured afresh by CMake itself (it says so once).
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARNVIK_SANITIZE=ON -DTARNVIK_BENCH=OFF "${compiler[@]}" > /dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 900

FUZZ_JOBS=$jobs bash scripts/fuzz.sh 10
