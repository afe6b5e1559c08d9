#!/usr/bin/env bash
# A minute of the script fuzzer and 20 seconds of the settings file's: any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/fuzz.sh 60
bash tools/fuzz.sh 20 4096 settings
