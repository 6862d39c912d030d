# Sourced by the benchmark comparisons: the run count they take and the timed
# runs of the programs they compare, each of which must succeed.

# Lines of a failed run's error output that are shown.
BENCH_ERROR_LINES=10

# bench_check_runs RUNS USAGE refuses RUNS, ending the script with the usage
# line, unless it is a whole number of 1 or more. RUNS is then a plain decimal
# number in BENCH_RUNS.
bench_check_runs() {
  if [[ ! $1 =~ ^0*[1-9][0-9]{0,8}$ ]]; then
    echo "The number of runs must be a whole number of 1 or more, not \"$1\"." >&2
    echo "Usage: $2" >&2
    exit 2
  fi
  BENCH_RUNS=$((10#$1))
}

# bench_run NAME COMMAND... runs the command once, its output hidden, and sets
# BENCH_US to its wall time in microseconds. A run that fails ends the script
# with the program's NAME, its exit status or signal and the last lines of its
# error output.
bench_run() {
  local name=$1 start end err status=0
  shift
  start=${EPOCHREALTIME//[!0-9]/}
  err=$({ "$@" >/dev/null </dev/null; } 2>&1) || status=$?
  end=${EPOCHREALTIME//[!0-9]/}
  BENCH_US=$((end - start))
  ((status == 0)) && return 0
  if ((status > 128)) && kill -l "$status" >/dev/null 2>&1; then
    echo "$name was ended by signal $(kill -l "$status") (status $status)." >&2
  else
    echo "$name failed with exit status $status." >&2
  fi
  err=$(awk NF <<<"$err" | tail -n "$BENCH_ERROR_LINES")
  if [ -n "$err" ]; then
    echo "Its last lines of error output:" >&2
    sed 's/^/  /' <<<"$err" >&2
  else
    echo "It wrote no error output." >&2
  fi
  echo "The comparison stops here." >&2
  exit 1
}
