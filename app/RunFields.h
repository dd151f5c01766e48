// How the steps of a run meet the window: they read numbers from named
// fields, show numbers in named fields, read the check box and report the
// end of the run. The window implements this; the engine sees nothing else
// of it.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// The edit fields of the window, named as their controls.
enum class FieldId {
    distexpTxt,
    XweightTxt,
    YweightTxt,
    noisetxt,
    dcorrTxt,
    scorrTxt,
    ReTxt,
    ImTxt,
    totsimtxt,
    resimtxt,
    imsimtxt,
    totdisttxt,
    redisttxt,
    imdisttxt,
};
constexpr int FieldCount = static_cast<int>(FieldId::imdisttxt) + 1;

// The control name of a field ("noisetxt" for FieldId::noisetxt).
const char* FieldName(FieldId Field);

// The text a field holds when the window opens, with "." standing for the
// user's decimal separator ("0.5" for ReTxt).
const char* InitialText(FieldId Field);

class RunFields {
public:
    virtual ~RunFields() = default;

    // The field's text as a number in the user's notation; raises
    // InvalidFloat (app/NumberText.h) when it is none.
    virtual Real ReadNumber(FieldId Field) = 0;

    // Replaces the field's text with the display form of Value.
    virtual void ShowNumber(FieldId Field, Real Value) = 0;

    // Whether the scales are to be fitted (the check box MaxSxyChk).
    virtual bool MaximizeChecked() = 0;

    // Tells the user that the run finished; returns once the user has
    // acknowledged it.
    virtual void ReportFinished() = 0;
};

}  // namespace parvelin
