/*
 * Maps each FieldId to its control name and its opening text through two tables indexed by the
 * enumerator's value.
 */
#include "app/RunFields.h"

namespace parvelin {

const char* FieldName(FieldId Field) {
    static const char* const Names[FieldCount] = {
        "distexpTxt", "XweightTxt", "YweightTxt", "noisetxt",  "dcorrTxt",
        "scorrTxt",   "ReTxt",      "ImTxt",      "totsimtxt", "resimtxt",
        "imsimtxt",   "totdisttxt", "redisttxt",  "imdisttxt",
    };
    return Names[static_cast<int>(Field)];
}

const char* InitialText(FieldId Field) {
    // Entries follow the order of FieldId: ReTxt has value 6 and so gets "0.5".
    static const char* const Texts[FieldCount] = {
        "2", "1", "1", "0", "", "", "0.5", "-1", "0", "0", "0", "0", "0", "0",
    };
    return Texts[static_cast<int>(Field)];
}

}  // namespace parvelin
