#!/bin/sh
# A longer run of the optimizer's oracle than the tests make: random units
# of gen8.py, checked by equiv8 with a new seed each round, until the time
# is up. Units that show a difference are kept for their report.
#
# usage: tests/sim/equiv_campaign.sh [MINUTES [FIRST_SEED [CO8_OPTIONS]]]
# (from the source tree, after a build in build/; default 30 minutes from
# seed 1000). Status 1 when some round showed a difference.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../../build}
minutes=${1:-30}
seed=${2:-1000}
options=${3:-}
kept=${KEEP_DIR:-equiv-campaign}
end=$(( $(date +%s) + minutes * 60 ))
status=0
while [ "$(date +%s)" -lt "$end" ]; do
  python3 "$here/equiv8.py" --bin "$build/bin" --runtime "$build/tests/sim/runtime" --random 2000 --seed "$seed" \
    --co8-options "$options" --keep-failing "$kept"
  case $? in
    0) ;;
    1) status=1; echo "seed $seed: differences (units in $kept)" ;;
    *) echo "seed $seed: the checker failed"; exit 2 ;;
  esac
  seed=$((seed + 1))
done
exit $status
