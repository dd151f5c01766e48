#!/bin/bash
# Writes the manual page of parvelin-cli from the tool's own --help texts, so
# that the page and the help never disagree.
# Usage: help-to-man.sh TOOL VERSION DATE OUTPUT
#
# The help texts follow a few layout rules, which become roff: a "Usage:" line
# (with indented continuation lines) opens each text; blank lines separate
# paragraphs; a line indented by two blanks is a list entry whose name ends at
# the first run of two blanks; deeper indented lines continue an entry; a short
# paragraph title ending in ":" is a subsection. Paragraphs that several texts
# share (the exit status) appear once.
set -euo pipefail

Tool=$1
Version=$2
Date=$3
Output=$4
# A failed run leaves no page behind that the build would take as written.
trap 'rm -f "$Output.part"' EXIT

ToolHelp=$("$Tool" --help)
Commands=$(awk '/^Commands:/ { InList = 1; next } InList && /^  [^ ]/ { print $1 } /^$/ { InList = 0 }' <<<"$ToolHelp")

{
    printf '%s\n' "$ToolHelp"
    for Command in $Commands; do
        printf '\f\n'
        "$Tool" "$Command" --help
    done
} | awk -v Version="$Version" -v Date="$Date" '
function Escape(Text) {
    gsub(/\\/, "\\e", Text)
    gsub(/-/, "\\-", Text)
    if (Text ~ /^[.'"'"']/) Text = "\\&" Text
    return Text
}
# Names bold (commands, options, exit codes), their arguments in italics.
function EntryName(Name,    Words, Count, I, Font, Result) {
    Count = split(Name, Words, " ")
    for (I = 1; I <= Count; ++I) {
        Font = (I == 1 || Words[I] ~ /^-/) ? "\\fB" : "\\fI"
        Result = Result (I > 1 ? " " : "") Font Escape(Words[I]) "\\fR"
    }
    return Result
}
function EndParagraph() {
    if (Paragraph != "" && !(Paragraph in Seen)) {
        Seen[Paragraph] = 1
        Body[Text] = Body[Text] Roff
    }
    Paragraph = ""
    Roff = ""
}
BEGIN { Text = 1 }
/^\f$/ { EndParagraph(); ++Text; InUsage = 0; next }
/^Usage: / {
    sub(/^Usage: /, "")
    Usage[Text] = Escape($0)
    split($0, Words, " ")
    Name[Text] = Words[2]
    InUsage = 1
    next
}
InUsage && /^ / { Usage[Text] = Usage[Text] "\n" Escape(substr($0, 8)); next }
{ InUsage = 0 }
/^$/ { EndParagraph(); next }
{
    Paragraph = Paragraph $0 "\n"
    if (match($0, /^  [^ ]/)) {
        Entry = substr($0, 3)
        Gap = index(Entry, "  ")
        Description = Gap ? substr(Entry, Gap) : ""
        sub(/^ +/, "", Description)
        Roff = Roff ".TP\n" EntryName(Gap ? substr(Entry, 1, Gap - 1) : Entry) "\n" Escape(Description) "\n"
        InList = 1
    } else if (/^   /) {
        sub(/^ +/, "")
        Roff = Roff Escape($0) "\n"
    } else if (Roff == "" && /:$/ && split($0, Words, " ") <= 3) {
        sub(/:$/, "")
        Roff = ".SS " Escape($0) "\n"
        InList = 0
    } else {
        Roff = Roff (Roff == "" || InList ? ".PP\n" : "") Escape($0) "\n"
        InList = 0
    }
}
END {
    EndParagraph()
    print ".TH PARVELIN\\-CLI 1 " Date " \"Parvelin " Version "\" \"User Commands\""
    # Option and result names must not be broken or stretched apart.
    print ".nh"
    print ".ad l"
    print ".SH NAME"
    print "parvelin\\-cli \\- the experiments of Parvelin and its dependence measures in batch"
    print ".SH SYNOPSIS"
    print ".nf"
    for (I = 1; I <= Text; ++I) print Usage[I]
    print ".fi"
    print ".SH DESCRIPTION"
    printf "%s", Body[1]
    for (I = 2; I <= Text; ++I) {
        print ".SH \"" toupper(Name[I]) " COMMAND\""
        printf "%s", Body[I]
    }
}' >"$Output.part"
mv "$Output.part" "$Output"
