// A number typed in a dialog's field, in the user's notation.
#pragma once

#include "core/uVecMat.h"

class QLineEdit;

namespace parvelin {

// The field's number; a std::runtime_error names the field (Name) when it
// holds none.
Real FieldNumber(const QLineEdit* Edit, const char* Name);

}  // namespace parvelin
