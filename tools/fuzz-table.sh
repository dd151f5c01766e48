#!/usr/bin/env bash
# Fuzzes the sample table reader of parvelin-cli with libFuzzer for a bounded
# time. Usage: tools/fuzz-table.sh [SECONDS]   (default 60)
# Builds with clang (Debian's clang-14) outside the CMake build into
# build/fuzz/ and keeps the growing corpus there; findings are written to
# build/fuzz/ as crash-*, leak-* or timeout-* files.
set -euo pipefail

Root=$(cd "$(dirname "$0")/.." && pwd)
Seconds=${1:-60}
Out=$Root/build/fuzz
Compiler=$(command -v clang++-14 || command -v clang++)

mkdir -p "$Out/corpus"
"$Compiler" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$Root" "$Root/cli/SampleTable.cpp" "$Root/app/CLocale.cpp" "$Root/cli/fuzz/SampleTableFuzz.cpp" -o "$Out/sampletable_fuzz"
cp "$Root"/cli/fuzz/corpus/* "$Out/corpus/"

cd "$Out"
./sampletable_fuzz -max_total_time="$Seconds" -max_len=16384 -dict="$Root/cli/fuzz/table.dict" \
    -print_final_stats=1 corpus
