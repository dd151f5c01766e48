/*
 * Parses a line edit's text with the system locale's separators and puts the field's name on
 * failures.
 */
#include "window/FieldNumber.h"

#include <QLineEdit>
#include <QLocale>
#include <stdexcept>
#include <string>

#include "run/NumberText.h"

namespace parvelin {

Real FieldNumber(const QLineEdit* Edit, const char* Name) {
    const QLocale Locale = QLocale::system();
    try {
        return StrToReal(Edit->text().toStdString(), Locale.decimalPoint().toStdString(),
                         Locale.groupSeparator().toStdString());
    } catch (const std::exception& Error) {
        // Several fields share one error box, so the message starts with the name, as in "Alpha:
        // ...".
        throw std::runtime_error(std::string(Name) + ": " + Error.what());
    }
}

}  // namespace parvelin
