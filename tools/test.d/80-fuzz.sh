#!/usr/bin/env bash
# A minute of the script fuzzer: any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/fuzz.sh 60
