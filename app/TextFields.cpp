/*
 * Implements the run's fields on plain strings with fixed separators, so results do not depend on
 * the user's locale.
 */
#include "app/TextFields.h"

#include "app/NumberText.h"

namespace parvelin {

TextFields::TextFields() {
    for (int Id = 0; Id < FieldCount; ++Id) Texts[Id] = InitialText(static_cast<FieldId>(Id));
}

Real TextFields::ReadNumber(FieldId Field) { return StrToReal(Text(Field), ".", ","); }

void TextFields::ShowNumber(FieldId Field, Real Value) { Text(Field) = RealToStr(Value, "."); }

}  // namespace parvelin
