#!/usr/bin/env bash
# Long fuzz runs, each starting from its target's seeds (the sample game's
# files, copied beside the target at configure time):
#   scripts/fuzz.sh                              lists the targets
#   scripts/fuzz.sh <target> [seconds]           one target (default 600 s)
#   scripts/fuzz.sh all [seconds] [parallel]     every target, <parallel> at a
#                                                time (default 600 s, 3 at a time)
#   scripts/fuzz.sh <target>,<target>... [seconds] [parallel]
#                                                the targets named, likewise
# A run grows its corpus in build/fuzz/corpus/<target>. ASan and UBSan stop at
# the first finding, an input that takes longer than 30 s is one, and libFuzzer
# saves the input in build/fuzz/findings/<target>; the output of a run of
# several targets is in build/fuzz/logs/<target>.log, with a line per target at
# the end (runs, clean or the finding). The runs' scratch folders and working
# folders lie in a temporary folder of the script's own, removed when it ends:
# nothing is left behind outside build/fuzz. JOBS sets the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAKKON_TESTS=OFF -DBRAKKON_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "${JOBS:-$(nproc)}" --target fuzz_targets
targets() { ctest --test-dir build/fuzz -N | sed -n 's/^ *Test *#[0-9]*: //p'; }
if [ $# -eq 0 ]; then
  targets
  exit 0
fi
seconds=${2:-600}
parallel=${3:-3}
out="$PWD/build/fuzz"
# In memory where there is room: some readers save a file at every input.
shm_free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }' || true)
if [ -w /dev/shm ] && [ "${shm_free_kb:-0}" -ge $((1024 * 1024)) ]; then
  scratch=$(mktemp -d /dev/shm/brakkon-fuzz.XXXXXX)
else
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/brakkon-fuzz.XXXXXX")
fi
cleanup() {
  local pids
  pids=$(jobs -pr)
  [ -z "$pids" ] || kill $pids 2>/dev/null || true
  wait || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export BRAKKON_MESSAGE_BOX=stderr BRAKKON_AUDIO_OUTPUT=manual SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LP_NUM_THREADS=0

# fuzz <target> <seconds>: one run in a working and temporary folder of its own.
# Paths are absolute: some readers change the current folder as they go.
fuzz() {
  local name=$1 target seeds max_len
  target=$(find build/fuzz -type f -name "$name" -perm -u+x | head -1)
  [ -n "$target" ] || { echo "no fuzz target named $name" >&2; return 2; }
  seeds="$PWD/$(dirname "$target")/${name}_corpus"
  [ -d "$seeds" ] || seeds=""
  # A target whose inputs are larger than libFuzzer's default limit has its own in its test.
  max_len=$(ctest --test-dir build/fuzz -N -V -R "^$name\$" | grep -o -- '-max_len=[0-9]*' | head -1 || true)
  mkdir -p "$out/corpus/$name" "$out/findings/$name" "$scratch/$name/tmp"
  target="$PWD/$target"
  (cd "$scratch/$name" && TMPDIR="$scratch/$name/tmp" "$target" -max_total_time="$2" -timeout=30 \
    -print_final_stats=1 ${max_len:+"$max_len"} -artifact_prefix="$out/findings/$name/" "$out/corpus/$name" \
    ${seeds:+"$seeds"})
}

case $1 in
  all) all=$(targets) ;;
  *,*) all=${1//,/ } ;;
  *) fuzz "$1" "$seconds"; exit ;;
esac

mkdir -p "$out/logs"
for name in $all; do
  while [ "$(jobs -pr | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "$(date +%T) $name"
  fuzz "$name" "$seconds" >"$out/logs/$name.log" 2>&1 &
done
wait || true

# One line per target: the inputs run and whether the run was clean.
status=0
for name in $all; do
  log="$out/logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  finding=$(grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY: |ALARM: working on the last Unit|^check failed|runtime error:|deadly signal|out-of-memory' \
    "$log" || true)
  if [ -n "$runs" ] && [ -z "$finding" ]; then
    echo "$name: clean, $runs runs"
  else
    echo "$name: FINDING: ${finding:-no final statistics} (build/fuzz/logs/$name.log, build/fuzz/findings/$name)"
    status=1
  fi
done
exit $status
