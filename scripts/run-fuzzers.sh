#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# the seed corpora in fuzz/corpus/. Fails when any target finds a crash, a
# leak, a timeout or a broken check; the input that did it is left in
# build/fuzz*/findings/. First every input kept in fuzz/regressions/ (each
# one that ever made a target fail) is replayed.
#
#   scripts/run-fuzzers.sh [SECONDS | --budget SECONDS] [--32] [--only NAME] [--coverage]
#
# SECONDS per target, 60 by default; give more to fuzz longer by hand.
# The targets run side by side, one per processor. --budget instead gives
# the whole run's fuzzing time (CI: 240): each target gets that budget
# divided by the rounds the processors need, at least 20 s and at most 60 s.
# --32 also builds and runs the 32-bit targets (clang -m32), when the 32-bit
# C and C++ libraries are installed. --only runs the one target NAME (e.g.
# fuzz_pnm_reader). --coverage then replays every corpus through a build
# with coverage instrumentation and prints llvm-cov's line coverage of the
# readers and the operations.
# New inputs are kept in build/fuzz*/corpus/, never in the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
budget=""
with32=0
coverage=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --32) with32=1 ;;
    --coverage) coverage=1 ;;
    --only) only="$2"; shift ;;
    --budget) budget="$2"; shift ;;
    [0-9]*) seconds="$1" ;;
    *) echo "usage: $0 [SECONDS | --budget SECONDS] [--32] [--only NAME] [--coverage]" >&2; exit 2 ;;
  esac
  shift
done

clang_version=14
export CC=clang-$clang_version CXX=clang++-$clang_version
toolkit_targets=(fuzz_bitmap_reader fuzz_pnm_reader fuzz_load_from_file fuzz_operations fuzz_plugin_entries)
# The codecs' readers need libpng, libjpeg and libtiff, which are 64-bit only here.
codec_targets=(fuzz_codecs_bmp fuzz_codecs_pnm fuzz_codecs_png fuzz_codecs_jpeg fuzz_codecs_tiff fuzz_codecs_orientation)
targets=("${toolkit_targets[@]}" "${codec_targets[@]}")
[ -z "$only" ] || targets=("$only")
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DKIVO_BUILD_FUZZERS=ON \
    -DKIVO_WARNINGS_AS_ERRORS=ON "$@" \
    >/dev/null
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
}

# The corpus folder of a target's seeds: fuzz_pnm_reader -> fuzz/corpus/pnm_reader.
seeds_of() { echo "fuzz/corpus/${1#fuzz_}"; }

# run_target BUILD_DIR LABEL TARGET: replays the target's kept inputs, then
# fuzzes it for $seconds; writes what it found to BUILD_DIR/TARGET.report,
# and BUILD_DIR/TARGET.failed naming each failure.
run_target() {
  local dir=$1 label=$2 target=$3
  local work="$dir/corpus/${target#fuzz_}" log="$dir/$target.log" report="$dir/$target.report"
  local regressions="fuzz/regressions/${target#fuzz_}"
  mkdir -p "$work" "$dir/findings"
  rm -f "$report" "$dir/$target.failed"
  if [ -n "$(ls -A "$regressions" 2>/dev/null)" ]; then
    echo "== $label $target: replaying $(ls "$regressions" | wc -l) kept inputs" >>"$report"
    if ! "$dir/fuzzers/$target" -runs=0 -malloc_limit_mb=256 "$regressions"/* >"$dir/$target.regressions.log" 2>&1; then
      echo "   FAILS AGAIN (see $dir/$target.regressions.log)" >>"$report"
      echo "$label $target (kept input)" >>"$dir/$target.failed"
    fi
  fi
  echo "== $label $target: ${seconds}s" >>"$report"
  # The first folder takes what the run finds; the seeds are only read.
  if "$dir/fuzzers/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$target-" "$work" "$(seeds_of "$target")" >"$log" 2>&1; then
    local rate cov
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    echo "   ok: $rate executions/s, $cov edges, corpus $(ls "$work" | wc -l) files" >>"$report"
  else
    echo "   FINDING (see $log and $dir/findings/):" >>"$report"
    grep -E 'ERROR|SUMMARY|deadly|Test unit written' "$log" | head -5 | sed 's/^/   /' >>"$report"
    echo "$label $target" >>"$dir/$target.failed"
  fi
}

# Each target runs on one processor for its full time; as many run side by
# side as there are processors (and memory for each one's limit), so that
# more processors shorten the step without shortening any target's run.
memory_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
side_by_side=$(nproc)
[ "$side_by_side" -le $((memory_kb / (2560 * 1024))) ] || side_by_side=$((memory_kb / (2560 * 1024)))
[ "$side_by_side" -ge 1 ] || side_by_side=1

runs=()  # BUILD_DIR:LABEL:TARGET
configure_and_build build/fuzz
for target in "${targets[@]}"; do runs+=("build/fuzz:64-bit:$target"); done

if [ "$with32" = 1 ]; then
  # Without gcc-multilib the 32-bit build takes the asm/ headers from the
  # 64-bit multiarch folder.
  if [ -e /usr/lib32/libstdc++.so.6 ] && [ -d /usr/lib/gcc/x86_64-linux-gnu/12/32 ]; then
    m32="-m32 -idirafter /usr/include/x86_64-linux-gnu"
    # The 32-bit build has no codecs: it builds and runs the other targets.
    targets64=("${targets[@]}")
    targets=()
    for target in "${targets64[@]}"; do
      [[ " ${codec_targets[*]} " == *" $target "* ]] || targets+=("$target")
    done
    if [ ${#targets[@]} -gt 0 ]; then
      configure_and_build build/fuzz32 -DCMAKE_C_FLAGS="$m32" -DCMAKE_CXX_FLAGS="$m32" \
        -DCMAKE_EXE_LINKER_FLAGS=-m32 -DCMAKE_SHARED_LINKER_FLAGS=-m32
      for target in "${targets[@]}"; do runs+=("build/fuzz32:32-bit:$target"); done
    fi
    targets=("${targets64[@]}")
  else
    echo "== 32-bit: skipped, the 32-bit libraries are not installed (scripts/install-deps.sh)"
  fi
fi

rounds=$(((${#runs[@]} + side_by_side - 1) / side_by_side))
if [ -n "$budget" ]; then
  seconds=$((budget / rounds))
  [ "$seconds" -ge 20 ] || seconds=20
  [ "$seconds" -le 60 ] || seconds=60
  echo "== fuzz time: a budget of ${budget}s over $rounds round(s) gives ${seconds}s per target" \
    "(at least 20, at most 60; KIVO_FUZZ_SECONDS=60 gives each the full minute)"
fi
echo "== fuzzing ${#runs[@]} targets for ${seconds}s each, $side_by_side at a time" \
  "($(nproc) processors, memory for $((memory_kb / (2560 * 1024))))"
for run in "${runs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$side_by_side" ]; do wait -n || true; done
  IFS=: read -r dir label target <<<"$run"
  run_target "$dir" "$label" "$target" &
done
wait
failures=()
for run in "${runs[@]}"; do
  IFS=: read -r dir label target <<<"$run"
  cat "$dir/$target.report"
  if [ -e "$dir/$target.failed" ]; then mapfile -t -O "${#failures[@]}" failures <"$dir/$target.failed"; fi
done

if [ "$coverage" = 1 ]; then
  echo "== coverage: replaying the corpora"
  configure_and_build build/fuzz-coverage -DKIVO_FUZZ_INSTRUMENTATION=coverage
  rm -rf build/fuzz-coverage/profiles
  mkdir -p build/fuzz-coverage/profiles
  objects=()
  for target in "${targets[@]}"; do
    LLVM_PROFILE_FILE="build/fuzz-coverage/profiles/$target-%p.profraw" \
      "build/fuzz-coverage/fuzzers/$target" -runs=0 "build/fuzz/corpus/${target#fuzz_}" "$(seeds_of "$target")" \
      >/dev/null 2>&1
    objects+=(-object "build/fuzz-coverage/fuzzers/$target")
  done
  llvm-profdata-$clang_version merge -sparse build/fuzz-coverage/profiles/*.profraw -o build/fuzz-coverage/all.profdata
  llvm-cov-$clang_version report "${objects[@]:1}" -instr-profile=build/fuzz-coverage/all.profdata \
    "$PWD/image" "$PWD/codecs" "$PWD/processing" "$PWD/plugin"
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failures[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings"
