# Sourced from the project's root by the benchmark scripts.
# bench_build FOLDER [TARGET...] builds the targets (every target when none is
# named) and sets BENCH_BUILD to the build folder's full path. With FOLDER
# empty that is build/bench, the optimised benchmark build, which is configured
# first (the Debian packages installed when missing). A FOLDER given is used as
# it is: it must have been configured with the benchmarks.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs.
bench_build() {
  local folder=$1
  shift
  if [ -z "$folder" ]; then
    folder=build/bench
    ./scripts/install-deps.sh
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_TESTS=OFF -DBRAKKON_BENCH=ON >/dev/null
  elif ! grep -Eqi '^BRAKKON_BENCH:BOOL=(on|1|yes|true|y)$' "$folder/CMakeCache.txt" 2>/dev/null; then
    echo "$folder is not a build folder configured with the benchmarks. Configure it with" >&2
    echo "  cmake -S $PWD -B $folder -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_BENCH=ON" >&2
    echo "or give no folder: build/bench is then configured and built." >&2
    return 1
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$folder" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
  BENCH_BUILD=$(realpath -- "$folder")
}
