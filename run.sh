#!/usr/bin/env bash
# Builds what is missing and starts the demo.
set -euo pipefail
source "$(dirname "$0")/.ci/setup"
fv_setup

# The demo match, written again whenever the generator is newer than it.
demo_match="$FV_BUILD/demo/Demo.fvr"
if [ ! -f "$demo_match" ] || [ "$FV_BUILD/tools/fvmatchgen/fvmatchgen" -nt "$demo_match" ]; then
  mkdir -p "$(dirname "$demo_match")"
  "$FV_BUILD/tools/fvmatchgen/fvmatchgen" "$demo_match"
fi

echo
echo "Built into $FV_BUILD:"
echo "  runtime and recording libraries (sequential files, geometry values, commentary log, match recording)"
echo "  the demo match $demo_match with its commentary (fvmatchgen)"
echo "The programs FVTeamSetup, FVMV and the ZolRecordSet component are not built yet."
