#!/usr/bin/env bash
# Builds what is missing and runs every test. Extra arguments go to ctest (for example -R SeqReader).
set -euo pipefail
source "$(dirname "$0")/.ci/setup"
fv_setup
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$FV_BUILD" --output-on-failure -j "$(fv_jobs)" --timeout 600 "$@"
