#!/usr/bin/env bash
# Checks that every include points down the layers:
#   programs/NAME -> frontend/ -> the core (exhibition/, ui/, collection/,
#   settings/, script/, engine/, buffers/, each with its platform rooms),
# with gallery/ and bench/ beside the front end. A program includes no other
# program's folder; the front end includes no program; the core includes
# neither. Prints each include that points up and fails when there is one.
# Usage: tools/check-layers.sh [ROOT]   (default: the project)
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

core="buffers engine script collection settings exhibition ui"
# folder: the folders its files may not include.
rules=()
for folder in $core; do rules+=("$folder:frontend programs gallery bench"); done
rules+=("frontend:programs gallery bench")
rules+=("gallery:frontend programs bench")
rules+=("bench:frontend programs gallery")
for program in programs/*/; do
  program=${program%/}
  [ -d "$program" ] || continue
  others=""
  for other in programs/*/; do
    other=${other%/}
    [ "$other" = "$program" ] || others+=" $other"
  done
  rules+=("$program:$others")
done

bad=0
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  forbidden=${rule#*:}
  [ -d "$folder" ] && [ -n "${forbidden// /}" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=$(printf '%s\n' "${rest#*:}" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/')
    for up in $forbidden; do
      case "$included" in
        "$up"/*)
          echo "$file:$line: includes $included ($folder/ may not include $up/)"
          bad=1 ;;
      esac
    done
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder")
done
exit $bad
