#!/usr/bin/env bash
# The soak: runs the show headless, as fast as it can, for a long time, and
# checks that it neither leaks nor grows.
#   tools/soak.sh           the whole collection twice (the walk, 640x480) and
#                           200000 ticks of the random playlist, each in the
#                           native build (resident memory measured at every
#                           painting start) and in the asan build
#                           (LeakSanitizer at the end of each run); about
#                           25 minutes
#   tools/soak.sh --short   the same in brief: one round of the walk and one
#                           painting more, 40000 random ticks, smaller
#                           windows, a few paintings under LeakSanitizer
# The user's painting takes part: the sample script is saved as MyScript.tbs in
# a settings folder of the soak's own. Logs are left in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

# The whole script is read before it runs, so that editing it during a long
# run cannot change what the run does next.
main() {
  mode=full
  case "${1:-}" in
    "") ;;
    --short) mode=short ;;
    *) echo "usage: tools/soak.sh [--short]" >&2; exit 2 ;;
  esac

  bash tools/install-deps.sh native
  for preset in native asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j 2 --target tilbex >/dev/null
  done

  logs=build/soak
  mkdir -p "$logs"
  home=$(mktemp -d "${TMPDIR:-/tmp}/tilbex-soak-XXXXXX")
  trap 'rm -rf "$home"' EXIT
  export TILBEX_HOME=$home
  cp resources/sample.tbs "$home/MyScript.tbs"

  # Paintings the walk goes through: every enabled entry but the two playlists.
  paintings=$(build/native/tools/tilbex list | awk '$3 == "enabled" && $2 > 1' | wc -l)
  if [ "$paintings" -lt 1 ]; then
    echo "soak: the museum has no painting" >&2
    exit 1
  fi

  if [ "$mode" = full ]; then
    walkSize=640x480; walkPaintings=$((2 * paintings)); randomTicks=200000; randomSize=640x480
    leakWalkPaintings=$walkPaintings; leakRandomTicks=$randomTicks
  else
    walkSize=320x240; walkPaintings=$((paintings + 1)); randomTicks=40000; randomSize=320x240
    leakWalkPaintings=4; leakRandomTicks=5000
  fi

  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

  # run NAME BUILD ARGS...: one headless show; its output goes to build/soak/NAME.log.
  run() {
    local name=$1 build=$2
    shift 2
    rm -f "$home"/*.settings  # every run starts the walk at its beginning
    local started=$SECONDS status=0
    "build/$build/tools/tilbex" show --headless --memory "$@" >"$logs/$name.log" 2>"$logs/$name.err" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "soak: $name failed (exit status $status):" >&2
      tail -n 30 "$logs/$name.err" >&2
      exit 1
    fi
    if grep -q "LeakSanitizer\|ERROR: AddressSanitizer\|runtime error" "$logs/$name.err"; then
      echo "soak: $name reported:" >&2
      tail -n 30 "$logs/$name.err" >&2
      exit 1
    fi
    echo "soak: $name: $(grep -c ': start ' "$logs/$name.log") paintings started in $((SECONDS - started)) s"
  }

  # flat NAME FIRST: resident memory at painting starts after the first FIRST
  # starts must stay within a small margin of the highest seen among them.
  flat() {
    python3 tools/soak_memory.py "$logs/$1.log" "$2" "$1"
  }

  run walk native --template 0 --size "$walkSize" --paintings "$walkPaintings" --ticks 4000000000
  flat walk "$paintings"
  run random native --template 1 --size "$randomSize" --ticks "$randomTicks"
  flat random "$(( $(grep -c ': start ' "$logs/random.log") / 2 ))"

  run walk-leaks asan --template 0 --size "$walkSize" --paintings "$leakWalkPaintings" --ticks 4000000000
  run random-leaks asan --template 1 --size "$randomSize" --ticks "$leakRandomTicks"
  echo "soak: no leak, no growth ($mode)"
}

# On one line: bash reads it whole before it runs main.
main "$@"; exit $?
