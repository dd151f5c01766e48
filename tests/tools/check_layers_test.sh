#!/bin/bash
# tools/check-layers.sh passes on the sources as they are, and on a copy of
# them with one offending include it fails, naming the file, the line and the
# include. Usage: check_layers_test.sh SOURCE_ROOT
set -uo pipefail
Source=$1
Check=$Source/tools/check-layers.sh
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

Folders=(core stats table generation search fast large permutation engine run plot window cli python mpi)

# A copy of the sources' folders in Work/tree; each case changes one file of
# it and puts the file back afterwards.
mkdir "$Work/tree"
for Copied in "${Folders[@]}"; do
  [[ -d $Source/$Copied ]] && cp -r "$Source/$Copied" "$Work/tree/"
done

bash "$Check" "$Source" >"$Work/out" 2>&1 || fail "the sources break the floors: $(cat "$Work/out")"

# Folder, the include put in as the second line of the folder's first
# source file, and what the report must say of it.
Cases=(
  'stats|#include "engine/Engine.h"|runs up a floor: stats/ lies below engine/'
  'core|#include "run/Run.h"|runs up a floor: core/ lies below run/'
  'run|#include "window/WindowLayout.h"|runs up a floor: run/ lies below window/'
  'cli|#include "mpi/MpiJob.h"|runs up a floor: cli/ lies below mpi/'
  'fast|#include "large/Controls.h"|runs sideways: fast/ and large/ share a floor'
  'window|#include "cli/Tool.h"|runs sideways: window/ and cli/ share a floor'
  'engine|#include <QString>|a toolkit'"'"'s header in engine/, which computes'
  'permutation|#include <mpi.h>|a toolkit'"'"'s header in permutation/, which computes'
  'large|#include "../core/Random.h"|a relative path'
  'table|#include "tests/support/SameBits.h"|tests/ is no floor of the sources'
)
for Case in "${Cases[@]}"; do
  IFS='|' read -r Folder Include Says <<<"$Case"
  File=$(cd "$Work/tree" && find "$Folder" -name '*.cpp' | sort | head -n 1)
  cp "$Work/tree/$File" "$Work/kept"
  sed -i "2i $Include" "$Work/tree/$File"
  bash "$Check" "$Work/tree" >"$Work/out" 2>&1
  Code=$?
  [[ $Code == 1 ]] || fail "$File with $Include: exit $Code, not 1"
  grep -qF "$File:2: $Include" "$Work/out" || fail "$File with $Include: the line is not named: $(cat "$Work/out")"
  grep -qF "$Says" "$Work/out" || fail "$File with $Include: the report does not say \"$Says\": $(cat "$Work/out")"
  # The injected include is the only fault, and the summary counts it.
  [[ $(grep -c "^[a-z]*/.*: #include" "$Work/out") == 1 ]] || fail "$File with $Include: other faults: $(cat "$Work/out")"
  grep -q "1 of [0-9]* includes break the floors" "$Work/out" || fail "$File with $Include: no summary"
  cp "$Work/kept" "$Work/tree/$File"
done

# A header of the folder's own, named without the folder, and a system header
# in a front end are fine.
sed -i '2i #include "Interrupt.h"\n#include <QString>' "$Work/tree/cli/Tool.cpp"
bash "$Check" "$Work/tree" >"$Work/out" 2>&1 || fail "a folder's own header or Qt in cli/ refused: $(cat "$Work/out")"

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "check-layers.sh: every case as expected"
