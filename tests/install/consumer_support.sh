# Helpers of the consumer tests, sourced.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a program (PATH or PATH.exe) through $KIVO_RUNNER when set; prints its
# standard output without the carriage returns of Windows text mode.
run_program() {
  local program=$1
  shift
  [ -e "$program" ] || program=$program.exe
  [ -e "$program" ] || fail "$(basename "$program" .exe) was not built"
  local output status=0
  output=$(${KIVO_RUNNER:-} "$program" "$@" 2>&1) || status=$?
  output=$(tr -d '\r' <<<"$output")
  echo "$output"
  [ "$status" -eq 0 ] || fail "$(basename "$program") exited with status $status"
  PROGRAM_OUTPUT=$output
}

# Runs the consumer on INPUT, writing to OUTPUT where the toolkit has writers.
run_consumer() {
  run_program "$@"
  grep -q '^binarized ' <<<"$PROGRAM_OUTPUT" || fail "the consumer reported no result"
}
