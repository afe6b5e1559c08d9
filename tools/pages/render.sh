#!/usr/bin/env bash
# Renders the pictures of the module's pages (tools/pages/pictures.txt) from
# the examples of the pages with `tilbex render`, after checking that every
# example compiles. Usage: render.sh [--root DIR] [--tilbex PROGRAM]; the
# pictures go to DIR/resources/pages (DIR defaults to the project).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
root=$project
tilbex=$project/build/native/tools/tilbex
while [ $# -gt 0 ]; do
  case $1 in
    --root) root=$2; shift 2 ;;
    --tilbex) tilbex=$2; shift 2 ;;
    *) echo "usage: $0 [--root DIR] [--tilbex PROGRAM]" >&2; exit 2 ;;
  esac
done
pages=$project/resources/pages
out=$root/resources/pages
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for page in "$pages"/*.html; do
  grep -q '<pre class="example">' "$page" || continue
  name=$(basename "$page" .html)
  python3 "$here/pages.py" example "$page" > "$scratch/$name.tbs"
  "$tilbex" check "$scratch/$name.tbs" >/dev/null || { echo "FAIL: the example of $name.html does not compile:"; "$tilbex" check "$scratch/$name.tbs" || true; status=1; }
done
[ $status -eq 0 ] || exit $status

while read -r picture page options; do
  case $picture in ''|'#'*) continue ;; esac
  source=$scratch/$(basename "$page" .html).tbs
  [ -s "$source" ] || { echo "FAIL: $picture: $page has no example"; status=1; continue; }
  # shellcheck disable=SC2086
  "$tilbex" render "$source" --out "$out/$picture" $options >/dev/null
done < "$here/pictures.txt"
exit $status
