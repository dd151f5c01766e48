#!/bin/bash
# parvelin-mpi over three ranks (more than this machine's cores, as a
# cluster's ranks outnumber nothing here) against parvelin-cli: the same
# output for the same seed, and an error or an interruption ends the whole
# job with parvelin-cli's message and exit code instead of leaving ranks
# waiting. Usage: mpi_tool_test.sh PARVELIN_CLI PARVELIN_MPI
set -uo pipefail
CLI=$1
MPI=$2
# Root in CI needs Open MPI's consent; self and vader keep the ranks on this
# machine's shared memory.
MPIRUN_ANY=(mpirun -q --allow-run-as-root --oversubscribe --mca btl self,vader)
MPIRUN=("${MPIRUN_ANY[@]}" -np 3)
# Every job must end well within this, however it fails.
LIMIT=240
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A sample of independent sides, so that many permuted statistics reach the
# observed ones and the counts say something; and a short one for the fits.
"$CLI" run box --seed 5 --dir . --quiet >/dev/null || exit 1
head -n 120 RandomDotsBox.txt >box.txt
head -n 30 RandomDotsBox.txt >short.txt
printf '1 2\n3 x\n' >bad.txt

# Output and exit code of both tools for the same arguments.
same() {
  local expected actual expected_code actual_code
  expected=$("$CLI" "$@" 2>/dev/null)
  expected_code=$?
  actual=$(timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" "$@" 2>/dev/null)
  actual_code=$?
  [[ $expected_code == "$actual_code" ]] || fail "$*: exit $actual_code, parvelin-cli $expected_code"
  [[ "$expected" == "$actual" ]] || fail "$*: output differs"$'\n'"$expected"$'\n---\n'"$actual"
}

same stats box.txt --permutations 299 --seed 11 --format json --exact
same stats box.txt --permutations 2 --seed 11 --format json
same stats short.txt --fit --permutations 8 --seed 3 --format json --exact
same run box --seed 9 --no-file --permutations 49 --format json --quiet
same stats box.txt --permutations 99 --seed 11 --format json --exact --threads 1

# Beyond 2000 rows the streamed statistics deal their pairs out to the ranks:
# one rank gives parvelin-cli's bits, three the same values to the 13 digits
# the large paths promise. 3000 rows of two and of four columns.
mkdir big
for seed in 5 6 7; do
  "$CLI" run box --seed "$seed" --dir big --quiet >/dev/null && cat big/RandomDotsBox.txt
done >large.txt
paste -d' ' large.txt <(tail -n +2 large.txt; head -n 1 large.txt) >wide.txt
# Every number of two JSON reports, to a relative 1e-13.
agree() {
  awk 'FNR == NR { if (match($0, /-?[0-9.]+e[-+][0-9]+/)) a[++n] = substr($0, RSTART, RLENGTH); next }
       match($0, /-?[0-9.]+e[-+][0-9]+/) {
         b = substr($0, RSTART, RLENGTH) + 0; x = a[++m] + 0; d = x - b; if (d < 0) d = -d
         s = (x < 0 ? -x : x); if (d > 1e-13 * s) bad = 1 }
       END { exit bad || m != n || n == 0 }' "$1" "$2"
}
for args in "large.txt --measure similarity" "wide.txt --x 1,2 --y 3,4 --measure distance,bias-corrected,similarity"; do
  # shellcheck disable=SC2086
  "$CLI" stats $args --format json --quiet >cli.txt
  # shellcheck disable=SC2086
  timeout "$LIMIT" "${MPIRUN_ANY[@]}" -np 1 "$MPI" stats $args --format json --quiet >one.txt
  cmp -s cli.txt one.txt || fail "stats $args: one rank differs from parvelin-cli"
  # shellcheck disable=SC2086
  timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" stats $args --format json --quiet >three.txt
  agree cli.txt three.txt || fail "stats $args: three ranks disagree with parvelin-cli"$'\n'"$(diff cli.txt three.txt)"
done

# A study's report, rows and power plot, byte for byte; the units are dealt
# out so that rank 0 may have none (two units over three ranks) and a rank's
# share may span two levels.
same_study() {
  "$CLI" study "$@" --out cli.csv --plot cli.png >cli.txt 2>/dev/null || fail "study $*: parvelin-cli failed"
  timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" study "$@" --out mpi.csv --plot mpi.png >mpi.txt 2>/dev/null ||
    fail "study $*: exit $?"
  local file
  for file in txt csv png; do
    cmp -s "cli.$file" "mpi.$file" || fail "study $*: the $file output differs"
  done
}
same_study line --noise 0.5 --reps 2 --permutations 19 --n 40 --seed 6
same_study sine --noise 0,0.5,1 --reps 3 --permutations 19 --n 50 --seed 3 --format json
same_study cmplx-quad --noise 0.1,0.3 --reps 2 --permutations 9 --n 36 --fit --seed 8

# A matrix's pairs are dealt out to the ranks and gathered on rank 0: its
# report, notes, --out rows, --matrix-out and heatmap, byte for byte, on one
# rank and on three, pair by pair (tested by permutations, with too short
# pairs left out) and by the columns' shares of the bias-corrected measure,
# every pair and against a group. Six columns, 15 pairs: a rank's share
# splits a column's pairs.
paste -d' ' box.txt <(tail -n +2 box.txt; head -n 1 box.txt) <(tail -n +3 box.txt; head -n 2 box.txt) >six.txt
awk 'NR > 3 { $3 = "NA" } NR > 100 { $5 = "NA" } 1' six.txt >gaps.txt
same_matrix() {
  "$CLI" matrix "$@" --out cli.csv --matrix-out cli-m.csv --plot cli.png >cli.txt 2>cli-err.txt ||
    fail "matrix $*: parvelin-cli failed"
  sed -i 's/^parvelin-cli:/parvelin-mpi:/' cli-err.txt
  local ranks file
  for ranks in 1 3; do
    timeout "$LIMIT" "${MPIRUN_ANY[@]}" -np "$ranks" "$MPI" matrix "$@" --out mpi.csv --matrix-out mpi-m.csv \
      --plot mpi.png >mpi.txt 2>mpi-err.txt || fail "matrix $* on $ranks ranks: exit $?"
    for file in .txt -err.txt .csv -m.csv .png; do
      cmp -s "cli$file" "mpi$file" || fail "matrix $* on $ranks ranks: the $file output differs"
    done
  done
}
same_matrix six.txt --permutations 49 --seed 3 --quiet
same_matrix six.txt --measure distance,similarity,spearman --permutations 19 --seed 4 --adjust holm --format json --exact --quiet
same_matrix gaps.txt --missing pairwise --measure bias-corrected,distance --test t --top 4 --quiet
same_matrix six.txt --measure bias-corrected,pearson --test chi-square --adjust by --format json --exact --quiet
same_matrix six.txt --columns 1,2,3,4 --against 5,6 --measure bias-corrected --format json --exact --quiet
same_matrix six.txt --columns 2-6 --against 1 --measure bias-corrected,spearman --test t --quiet

# Without --seed rank 0's clock seeds the job: the sample every rank makes,
# and the output, are those of parvelin-cli with the seed reported.
timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" run line --no-file --permutations 19 --format json --quiet >mpi.txt
seed=$(sed -n 's/^  "seed": \([0-9]*\),$/\1/p' mpi.txt)
if [[ -z $seed ]]; then
  fail "run without --seed reports no seed"
else
  "$CLI" run line --no-file --permutations 19 --format json --quiet --seed "$seed" | cmp -s - mpi.txt ||
    fail "run without --seed: output differs from parvelin-cli --seed $seed"
fi

# Without --seed every rank tests its pairs with rank 0's clock seed, which
# the report gives.
timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" matrix six.txt --permutations 19 --format json --quiet >mpi.txt
seed=$(sed -n 's/^  "permutationSeed": \([0-9]*\),$/\1/p' mpi.txt)
if [[ -z $seed ]]; then
  fail "matrix without --seed reports no seed"
else
  "$CLI" matrix six.txt --permutations 19 --format json --quiet --seed "$seed" | cmp -s - mpi.txt ||
    fail "matrix without --seed: output differs from parvelin-cli --seed $seed"
fi

# The message parvelin-cli gives is in the job's standard error, under the
# job's own name.
same_error() {
  local message expected code
  "$CLI" "$@" >/dev/null 2>cli-err.txt
  expected=$?
  message=$(head -n 1 cli-err.txt | sed 's/^parvelin-cli:/parvelin-mpi:/')
  timeout "$LIMIT" "${MPIRUN[@]}" "$MPI" "$@" >out.txt 2>err.txt
  code=$?
  [[ $code == "$expected" && $code != 0 ]] || fail "$*: exit $code, parvelin-cli $expected"
  grep -qF "$message" err.txt || fail "$*: no \"$message\" in"$'\n'"$(cat err.txt)"
  [[ ! -s out.txt ]] || fail "$*: output on an error"
}
same_error stats bad.txt --permutations 9
same_error stats missing.txt
same_error stats box.txt --bogus
same_error run box --threads 0

# Started without mpirun, a job of one rank that cannot write its report
# fails as parvelin-cli does. (Under mpirun, mpirun writes rank 0's output
# and ignores its own failed writes, which no rank can see.)
"$CLI" stats box.txt >/dev/full 2>cli-err.txt
expected=$?
timeout "$LIMIT" "$MPI" stats box.txt >/dev/full 2>err.txt
code=$?
message=$(head -n 1 cli-err.txt | sed 's/^parvelin-cli:/parvelin-mpi:/')
[[ $code == "$expected" && $code == 1 ]] || fail "a singleton to /dev/full: exit $code, parvelin-cli $expected"
grep -qxF "$message" err.txt || fail "a singleton to /dev/full: no \"$message\" in"$'\n'"$(cat err.txt)"

# An error in the units of ranks other than 0 (the second level overflows,
# and rank 0's share is all of the first): rank 0 reports it, and the job
# ends at once rather than waiting.
LIMIT=20 same_error study line --noise 0,1e4000 --reps 3 --permutations 19 --n 60 --seed 3
[[ $(grep -c . err.txt) == 1 ]] || fail "a rank's error: more than its one message"$'\n'"$(cat err.txt)"
# So with a matrix whose one overflowing pair, 1 and 4, is in rank 1's
# share: columns 2 and 3 miss the huge value's row, so rank 2's pairs with
# column 4 leave it out and cannot stop rank 1 with an error of their own.
awk '{ print $1, (NR == 5 ? "NA" : $2), (NR == 5 ? "NA" : $3), (NR == 5 ? "1e4000" : NR) }' six.txt >over.txt
LIMIT=20 same_error matrix over.txt --missing pairwise --quiet
[[ $(grep -c . err.txt) == 1 ]] || fail "a rank's error in a matrix: more than its one message"$'\n'"$(cat err.txt)"

# The ranks of the job started under timeout with this process id, once all
# three run: the children of its mpirun.
ranks_of() {
  local launcher ranks
  for _ in $(seq 100); do
    launcher=$(pgrep -P "$1" mpirun)
    ranks=$([[ -n $launcher ]] && pgrep -P "$launcher" | tr '\n' ' ')
    [[ $(wc -w <<<"$ranks") -ge 3 ]] && break
    sleep 0.2
  done
  echo "$ranks"
}

# A signal to one rank in the midst of its permutations (its fits) or of a
# streamed fit (whose every pass ends in an exchange that the other ranks
# wait in), the last rank or rank 0, stops every rank: rank 0 reports the
# interruption once and nothing else (no MPI complaint about an operation
# left pending at MPI_Finalize), and the job ends with the signal's exit
# code, no rank left behind. The streamed fit is signalled early, while its
# passes' exchanges come often.
for case in "INT 130 last 3 stats box.txt --fit --permutations 60 --seed 2" \
  "TERM 143 first 3 stats box.txt --fit --permutations 60 --seed 2" \
  "INT 130 last 1 stats large.txt --measure similarity --fit --permutations 4 --seed 2" \
  "INT 130 last 2 matrix six.txt --measure similarity --permutations 999999 --seed 2"; do
  read -r signal expected which delay command file args <<<"$case"
  # shellcheck disable=SC2086
  timeout 60 "${MPIRUN[@]}" "$MPI" "$command" "$file" $args >out.txt 2>err.txt &
  job=$!
  ranks=$(ranks_of "$job")
  sleep "$delay"
  if [[ $which == first ]]; then target=$(awk '{print $1}' <<<"$ranks"); else target=$(awk '{print $NF}' <<<"$ranks"); fi
  kill "-$signal" "$target"
  wait "$job"
  code=$?
  what="SIG$signal to the $which rank ($command $file $args)"
  [[ $code == "$expected" ]] || fail "$what: exit $code, expected $expected"$'\n'"$(cat err.txt)"
  [[ $(grep -c . err.txt) == 1 ]] && grep -qx "parvelin-mpi: interrupted" err.txt ||
    fail "$what: not one report of the interruption"$'\n'"$(cat err.txt)"
  [[ ! -s out.txt ]] || fail "$what: output"
  pgrep -f "$MPI $command $file" >/dev/null && fail "$what: ranks left behind"
done

# Ctrl-C to mpirun, which sends SIGTERM to every rank and ends with its own
# code: the study's ranks all stop, none is left behind.
timeout 60 "${MPIRUN[@]}" "$MPI" study sine --noise 0:1:0.5 --reps 20 --permutations 199 --seed 1 >out.txt 2>err.txt &
job=$!
ranks_of "$job" >/dev/null
sleep 2
kill -INT "$(pgrep -P "$job" mpirun)"
wait "$job"
[[ $? != 124 ]] || fail "Ctrl-C to mpirun: the job did not end"
[[ ! -s out.txt ]] || fail "Ctrl-C to mpirun: output"
pgrep -f "$MPI study sine" >/dev/null && fail "Ctrl-C to mpirun: ranks left behind"

((failures == 0)) && echo "parvelin-mpi agrees with parvelin-cli"
exit $((failures > 0))
