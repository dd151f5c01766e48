#!/usr/bin/env bash
# Fuzzes one of the readers with libFuzzer for a bounded time.
# Usage: tools/fuzz-target.sh TARGET [SECONDS]   (default 60)
#   table   the table reader (table/) under every reading rule
#   number  the number reader of the window's fields (StrToReal), under both
#           separator sets
# Builds with clang (Debian's clang-14) outside the CMake build into
# build/fuzz/TARGET/ and keeps the growing corpus there, seeded from
# cli/fuzz/TARGET-corpus/; findings are written there as crash-*, leak-* or
# timeout-* files.
set -euo pipefail

Root=$(cd "$(dirname "$0")/.." && pwd)
Target=${1:-}
Seconds=${2:-60}

# MaxLength lets an input grow somewhat beyond the longest the reader accepts.
case $Target in
    table)
        Sources=(table/CellNumber.cpp table/CellText.cpp table/ColumnChoice.cpp table/DelimiterGuess.cpp
                 table/RecordReader.cpp table/RowStore.cpp table/TableReader.cpp core/CLocale.cpp
                 cli/fuzz/SampleTableFuzz.cpp)
        MaxLength=16384 ;;
    number)
        Sources=(run/NumberText.cpp run/DecimalRounding.cpp core/CLocale.cpp cli/fuzz/NumberTextFuzz.cpp)
        MaxLength=300 ;;
    *)
        echo "Usage: $0 table|number [SECONDS]" >&2
        exit 2 ;;
esac

Out=$Root/build/fuzz/$Target
Compiler=$(command -v clang++-14 || command -v clang++)

mkdir -p "$Out/corpus"
"$Compiler" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$Root" "${Sources[@]/#/$Root/}" -o "$Out/fuzz"
cp "$Root/cli/fuzz/$Target-corpus"/* "$Out/corpus/"

cd "$Out"
./fuzz -max_total_time="$Seconds" -max_len="$MaxLength" -dict="$Root/cli/fuzz/$Target.dict" \
    -print_final_stats=1 corpus
