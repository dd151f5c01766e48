/*
 * Turns each group's comma list into column numbers counted from 1. ChooseColumns splits a list
 * with ListItems and hands the items in turn to one Chooser, which tries the header names before
 * numbers and ranges and appends to that group's vector. The first fault throws, so no partial
 * choice is returned.
 */
#include "table/ColumnChoice.h"

#include <algorithm>
#include <cctype>

#include "core/Counted.h"
#include "table/CellText.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {


// A column number of at most 9 digits; -1 if Text is none.
// The column number as the user wrote it, without leading zeros.
std::string Written(const std::string& Digits) {
    // "007" becomes "7". For "000" the search gives npos, which min turns into the last index, so
    // one "0" stays. Digits must not be empty, or substr throws.
    return Digits.substr(std::min(Digits.find_first_not_of('0'), Digits.size() - 1));
}

// Digits as a column number, beyond any table's columns when there are more
// than nine of them; -1 for anything else.
long Number(const std::string& Text) {
    if (Text.empty()) return -1;
    for (const char C : Text)
        if (!std::isdigit(static_cast<unsigned char>(C))) return -1;
    const std::string Digits = Written(Text);
    // Nine digits fit even a 32-bit long, so stol cannot overflow. Zeros are dropped before
    // counting: "0000000012" is still 12.
    return Digits.size() > 9 ? 1000000000L : std::stol(Digits);
}

class Chooser {
public:
    Chooser(const std::vector<std::string>& Names, int Columns, const std::string& File)
        : Names(Names), Columns(Columns), File(File) {}

    void Add(const std::string& Option, const std::string& Item, std::vector<int>& Chosen) const {
        if (Item.empty()) throw TableFormatError(Option + ": an empty item in the list of columns");
        const std::vector<int> Named = ColumnsNamed(Item);
        if (Named.size() > 1)
            throw TableFormatError(Option + ": " + QuotedCell(Item) + " names columns " + std::to_string(Named[0]) +
                                   " and " + std::to_string(Named[1]) + " of " + File + "; choose by number");
        if (Named.size() == 1) {
            Chosen.push_back(Named.front());
            return;
        }
        // Searching from the second character keeps a leading "-" from marking a range: "-3" goes
        // whole to Number and is refused. "2-5" gives 2 and 5, and "3-" fails on its empty end.
        const std::size_t Dash = Item.find('-', 1);
        const long First = Number(Item.substr(0, Dash));
        const long Last = Dash == std::string::npos ? First : Number(Item.substr(Dash + 1));
        if (First < 0 || Last < 0) throw TableFormatError(Option + ": " + Unknown(Item));
        if (First < 1 || Last < First)
            throw TableFormatError(Option + ": " + QuotedCell(Item) + " is not a column from 1 or a range from a " +
                                   "lower to a higher column");
        // The message takes its digits from Item, since Number caps Last: "1-99999999999" is
        // reported with 99999999999, not 1000000000.
        if (Last > Columns)
            throw TableFormatError(Option + ": column " +
                                   Written(Dash == std::string::npos ? Item : Item.substr(Dash + 1)) + ", but " +
                                   File + " has " + Counted(Columns, "column"));
        // Last is at most Columns here, which bounds the loop and keeps the cast exact. Repeats
        // are kept: "2,1-3" gives 2, 1, 2, 3.
        for (long K = First; K <= Last; ++K) Chosen.push_back(static_cast<int>(K));
    }

private:
    std::vector<int> ColumnsNamed(const std::string& Item) const {
        std::vector<int> Found;
        for (std::size_t K = 0; K < Names.size(); ++K)
            if (Names[K] == Item) Found.push_back(static_cast<int>(K) + 1);
        return Found;
    }

    // Says which names there are, the first few of them.
    std::string Unknown(const std::string& Item) const {
        std::string Message = "no column of " + File + " is named " + QuotedCell(Item);
        if (Names.empty())
            return Message + "; it has no header line, so give its columns by number (1 to " +
                   std::to_string(Columns) + ")";
        constexpr std::size_t Listed = 8;
        Message += " (its columns: ";
        for (std::size_t K = 0; K < std::min(Listed, Names.size()); ++K)
            Message += (K ? ", " : "") + QuotedCell(Names[K]);
        if (Names.size() > Listed) Message += ", …";
        return Message + ")";
    }

    // Names and File are references, so both must outlive the Chooser.
    const std::vector<std::string>& Names;
    int Columns;
    const std::string& File;
};

}  // namespace

std::vector<std::string> ListItems(const std::string& List, const std::string& Option) {
    // There is one item from the start, so an empty list yields one empty item, which Chooser::Add
    // refuses.
    std::vector<std::string> Found(1);
    bool Quoted = false;
    for (std::size_t I = 0; I < List.size(); ++I) {
        const char C = List[I];
        if (C == '"' && Quoted && I + 1 < List.size() && List[I + 1] == '"') {
            Found.back() += '"';
            ++I;
        } else if (C == '"') {
            // A quote may also open within an item: a"b,c"d is the single item ab,cd.
            Quoted = !Quoted;
        } else if (C == ',' && !Quoted) {
            Found.emplace_back();
        } else {
            Found.back() += C;
        }
    }
    if (Quoted) throw TableFormatError(Option + ": the quote in " + QuotedCell(List) + " is never closed");
    for (std::string& Item : Found) {
        // For an item of blanks alone the first erase removes everything; the second search then
        // gives npos, whose + 1 wraps to 0, so erasing from there is valid.
        Item.erase(0, Item.find_first_not_of(' '));
        Item.erase(Item.find_last_not_of(' ') + 1);
    }
    return Found;
}

std::vector<std::vector<int>> ChooseColumns(const std::vector<ColumnGroup>& Groups,
                                            const std::vector<std::string>& Names, int Columns,
                                            const std::string& File) {
    const Chooser Choose(Names, Columns, File);
    std::vector<std::vector<int>> Chosen;
    for (const ColumnGroup& Group : Groups) {
        Chosen.emplace_back();
        for (const std::string& Item : ListItems(Group.Columns, Group.Option)) Choose.Add(Group.Option, Item, Chosen.back());
    }
    return Chosen;
}

}  // namespace parvelin
