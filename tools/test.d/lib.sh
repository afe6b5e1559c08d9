# What the suites of tools/test.d share, sourced by each of them (tools/test.sh
# runs every other *.sh here, not this one):
#
#   check NAME COMMAND...  runs COMMAND, says "[ PASSED ] NAME" or
#                          "[ FAILED ] NAME" and counts it in `passes` or
#                          `failures`; a failed check answers 0 too, so a suite
#                          under `set -e` goes on to its next check
#   say TEXT...            a note under the current check, indented
#   stop_quietly PID...    ends each process given (an empty PID is skipped),
#                          for a suite's cleanup; never fails
#
# A suite may set, after sourcing:
#   check_pass_word, check_fail_word  the words a result is said in (the
#                                     package suites say "ok:" and "FAIL:")
#   check_says_seconds=1              a passed check also says how long it took
#   check_only=REGEX                  runs only the checks whose names match,
#                                     when working on one of them

passes=0
failures=0
check_pass_word="[ PASSED ]"
check_fail_word="[ FAILED ]"
check_says_seconds=0
check_only=

check() {  # check NAME COMMAND...
  local name=$1; shift
  [[ -z "$check_only" || "$name" =~ $check_only ]] || return 0
  local start=$SECONDS took=
  if "$@"; then
    [ "$check_says_seconds" = 1 ] && took=" ($((SECONDS - start)) s)"
    echo "$check_pass_word $name$took"
    passes=$((passes + 1))
  else
    echo "$check_fail_word $name"
    failures=$((failures + 1))
  fi
  return 0
}

say() { echo "   $*"; }

stop_quietly() {  # stop_quietly PID...
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
}
