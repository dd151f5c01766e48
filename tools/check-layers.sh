#!/bin/bash
# Fails when an include runs up a floor or sideways. Each folder includes its
# own headers and those of the floors below it, and the computation (core to
# dependence) includes no toolkit's: no Qt, MPI, Python or R header. Every offending
# line is named, with its file and line number; the exit status is 1 if there
# is one.
# Usage: tools/check-layers.sh [ROOT]   (default: this source tree)
set -euo pipefail

Root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The floors, from the bottom. A folder added to the sources gets a floor here.
declare -A Floor=(
  [core]=0
  [stats]=1 [table]=1 [generation]=1 [search]=1
  [fast]=2 [large]=2
  [permutation]=3 [engine]=3
  [run]=4
  [dependence]=5
  [plot]=6
  [window]=7 [cli]=7 [python]=7 [r]=7
  [mpi]=8
)
# The highest floor that computes.
LastComputing=${Floor[dependence]}

if [[ ! -d $Root/core ]]; then
  echo "check-layers.sh: $Root holds no core/: not a Parvelin source tree" >&2
  exit 2
fi

Faults=0
Checked=0
Fault() {
  echo "$1"
  Faults=$((Faults + 1))
}

for Folder in $(printf '%s\n' "${!Floor[@]}" | sort); do
  [[ -d $Root/$Folder ]] || continue
  Own=${Floor[$Folder]}
  while IFS= read -r Line; do
    # FILE:LINE:TEXT, the file relative to Root.
    File=${Line%%:*}
    Rest=${Line#*:}
    Number=${Rest%%:*}
    Text=${Rest#*:}
    Where="${File#"$Root"/}:$Number"
    [[ $Text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"[^\"]*\"|\<[^\>]*\>) ]] || continue
    Include=${BASH_REMATCH[1]}
    Checked=$((Checked + 1))
    if [[ $Include =~ ^\"([^\"]*)\" ]]; then
      Path=${BASH_REMATCH[1]}
      # A header of the folder itself, named without it.
      [[ $Path == */* ]] || continue
      Target=${Path%%/*}
      if [[ $Target == .* ]]; then
        Fault "$Where: #include $Include: a relative path; name the folder (\"folder/Header.h\")"
      elif [[ -z ${Floor[$Target]+set} ]]; then
        Fault "$Where: #include $Include: $Target/ is no floor of the sources"
      elif [[ $Target == "$Folder" ]]; then
        continue
      elif ((Floor[$Target] > Own)); then
        Fault "$Where: #include $Include runs up a floor: $Folder/ lies below $Target/"
      elif ((Floor[$Target] == Own)); then
        Fault "$Where: #include $Include runs sideways: $Folder/ and $Target/ share a floor"
      fi
    elif ((Own <= LastComputing)) &&
         [[ $Include =~ ^\<(Q[A-Za-z]|mpi\.h|pybind11/|Python\.h|R\.h|Rinternals\.h|Rcpp) ]]; then
      Fault "$Where: #include $Include: a toolkit's header in $Folder/, which computes"
    fi
  done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl' \
                '^[[:space:]]*#[[:space:]]*include' "$Root/$Folder" | sort -t: -k1,1 -k2,2n)
done

if ((Faults > 0)); then
  echo "check-layers.sh: $Faults of $Checked includes break the floors (core ← stats, table, generation, search ← fast, large ← permutation, engine ← run ← plot ← window, cli, python ← mpi)" >&2
  exit 1
fi
echo "check-layers.sh: $Checked includes, each down a floor or within its folder"
