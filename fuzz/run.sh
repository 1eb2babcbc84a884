#!/usr/bin/env bash
# Builds the fuzz targets with clang and Ninja (in build-fuzz/, or
# $FUZZ_BUILD_DIR) and runs each for the given number of seconds (default
# 60), one after the other, with inputs of at most the size its line in
# fuzz/CMakeLists.txt gives, starting from the seeds that line names and
# from its corpus of earlier runs. Stops with a failure at the first target
# that crashes or breaks a property; the input that did it is saved in
# <build>/fuzz/artifacts/<target>/.
#
#   fuzz/run.sh [seconds per target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

seconds=${1:-60}
shift || true
build=${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}

# A build directory made by another generator is configured afresh; its
# corpus and artifacts stay.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOORS_FUZZ=ON -DDOORS_TESTS=OFF -DDOORS_WERROR=ON >/dev/null
mapfile -t lines <"$build/fuzz/targets.txt"
targets=()
for line in "${lines[@]}"; do targets+=("${line%% *}"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

wanted=("$@")
for line in "${lines[@]}"; do
  read -r target max_len seeds <<<"$line"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $target " ]]; then continue; fi
  corpus=$build/fuzz/corpus/$target
  artifacts=$build/fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  seed_dirs=()
  for seed in $seeds; do seed_dirs+=("$source_dir/$seed"); done
  echo "fuzz: $target for ${seconds}s"
  if ! "$build/fuzz/$target" "$corpus" "${seed_dirs[@]}" -max_total_time="$seconds" -max_len="$max_len" \
      -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/fuzz/$target.log" 2>&1; then
    tail -n 60 "$build/fuzz/$target.log"
    echo "fuzz: $target failed; the input is in $artifacts/, the whole log in $build/fuzz/$target.log" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$build/fuzz/$target.log" | sed "s/^/  /" || true
done
echo "fuzz: every target ran ${seconds}s without a fault"
