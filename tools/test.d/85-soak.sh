#!/usr/bin/env bash
# The soak in brief: a round of the walk and some thousands of random ticks,
# resident memory flat in the native build and no leak in the asan build.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/soak.sh --short
