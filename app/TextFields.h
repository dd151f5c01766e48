// Fields held as plain texts, for running the experiments without a window:
// the run timer, the tests and the command-line tool. Numbers are read and
// shown with "." as decimal separator and "," as thousands separator.
#pragma once

#include <array>
#include <string>

#include "app/RunFields.h"

namespace parvelin {

class TextFields : public RunFields {
public:
    // Every field at its initial text, the box not ticked.
    TextFields();

    std::string& Text(FieldId Field) { return Texts[static_cast<int>(Field)]; }

    Real ReadNumber(FieldId Field) override;
    void ShowNumber(FieldId Field, Real Value) override;
    bool MaximizeChecked() override { return Maximize; }
    void ReportFinished() override { ++Finished; }

    bool Maximize = false;  // the check box
    int Finished = 0;       // "finished" reports so far

private:
    std::array<std::string, FieldCount> Texts;
};

}  // namespace parvelin
