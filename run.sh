#!/usr/bin/env bash
# Builds what is missing and starts the demo.
set -euo pipefail
source "$(dirname "$0")/.ci/setup"
fv_setup

echo
echo "Built into $FV_BUILD:"
echo "  runtime and recording libraries (sequential files, geometry values, commentary log)"
echo "The programs FVTeamSetup, FVMV and the ZolRecordSet component are not built yet."
