#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# the seed corpora in fuzz/corpus/. Fails when any target finds a crash, a
# leak, a timeout or a broken check; the input that did it is left in
# build/fuzz*/findings/. First every input kept in fuzz/regressions/ (each
# one that ever made a target fail) is replayed.
#
#   scripts/run-fuzzers.sh [SECONDS] [--32] [--only NAME] [--coverage]
#
# SECONDS per target, 60 by default (CI); give more to fuzz longer by hand.
# --32 also builds and runs the 32-bit targets (clang -m32), when the 32-bit
# C and C++ libraries are installed. --only runs the one target NAME (e.g.
# fuzz_pnm_reader). --coverage then replays every corpus through a build
# with coverage instrumentation and prints llvm-cov's line coverage of the
# readers and the operations.
# New inputs are kept in build/fuzz*/corpus/, never in the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
with32=0
coverage=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --32) with32=1 ;;
    --coverage) coverage=1 ;;
    --only) only="$2"; shift ;;
    [0-9]*) seconds="$1" ;;
    *) echo "usage: $0 [SECONDS] [--32] [--only NAME] [--coverage]" >&2; exit 2 ;;
  esac
  shift
done

clang_version=14
export CC=clang-$clang_version CXX=clang++-$clang_version
toolkit_targets=(fuzz_bitmap_reader fuzz_pnm_reader fuzz_load_from_file fuzz_operations fuzz_plugin_entries)
# The codecs' readers need libpng, libjpeg and libtiff, which are 64-bit only here.
codec_targets=(fuzz_codecs_bmp fuzz_codecs_pnm fuzz_codecs_png fuzz_codecs_jpeg fuzz_codecs_tiff)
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

failures=()
# run_all BUILD_DIR LABEL
run_all() {
  local dir=$1 label=$2
  mkdir -p "$dir/findings"
  for target in "${targets[@]}"; do
    local work="$dir/corpus/${target#fuzz_}" log="$dir/$target.log"
    mkdir -p "$work"
    local regressions="fuzz/regressions/${target#fuzz_}"
    if [ -n "$(ls -A "$regressions" 2>/dev/null)" ]; then
      echo "== $label $target: replaying $(ls "$regressions" | wc -l) kept inputs"
      if ! "$dir/fuzzers/$target" -runs=0 "$regressions"/* >"$dir/$target.regressions.log" 2>&1; then
        echo "   FAILS AGAIN (see $dir/$target.regressions.log)"
        failures+=("$label $target (kept input)")
      fi
    fi
    echo "== $label $target: ${seconds}s"
    # The first folder takes what the run finds; the seeds are only read.
    if "$dir/fuzzers/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" "$work" "$(seeds_of "$target")" >"$log" 2>&1; then
      local rate cov
      rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
      cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
      echo "   ok: $rate executions/s, $cov edges, corpus $(ls "$work" | wc -l) files"
    else
      echo "   FINDING (see $log and $dir/findings/):"
      grep -E 'ERROR|SUMMARY|deadly|Test unit written' "$log" | head -5 | sed 's/^/   /'
      failures+=("$label $target")
    fi
  done
}

configure_and_build build/fuzz
run_all build/fuzz "64-bit"

if [ "$with32" = 1 ]; then
  # Without gcc-multilib the 32-bit build takes the asm/ headers from the
  # 64-bit multiarch folder.
  if [ -e /usr/lib32/libstdc++.so.6 ] && [ -d /usr/lib/gcc/x86_64-linux-gnu/12/32 ]; then
    all_targets=("${targets[@]}")
    targets=()
    for target in "${all_targets[@]}"; do
      [[ " ${codec_targets[*]} " == *" $target "* ]] || targets+=("$target")
    done
    m32="-m32 -idirafter /usr/include/x86_64-linux-gnu"
    if [ ${#targets[@]} -gt 0 ]; then
      configure_and_build build/fuzz32 -DCMAKE_C_FLAGS="$m32" -DCMAKE_CXX_FLAGS="$m32" \
        -DCMAKE_EXE_LINKER_FLAGS=-m32 -DCMAKE_SHARED_LINKER_FLAGS=-m32
      run_all build/fuzz32 "32-bit"
    fi
    targets=("${all_targets[@]}")
  else
    echo "== 32-bit: skipped, the 32-bit libraries are not installed (scripts/install-deps.sh)"
  fi
fi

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
