// The two boxes that show an error. The ten buttons' runs end a failure in
// the box that offers to end the program (ParvelinApplication::ReportError);
// everything else the window does (the table and study dialogs, saving a
// plot, an error escaping an event handler) shows a plain box with OK only,
// so that dismissing a message never loses the user's windows.
#pragma once

#include <QString>
#include <exception>

class QMessageBox;
class QWidget;

namespace parvelin {

// The error's message; "Unknown error" for what is no std::exception.
QString ErrorMessage(std::exception_ptr Error);

// Sets Message as the box's plain text. A word too wide for the screen (a
// long field text) is shortened in its middle, the whole message then in the
// details.
void SetErrorText(QMessageBox& Box, const QString& Message);

// A modal box with the message and OK, titled as Parent's window (or the
// application) and centred over it.
void ShowPlainError(QWidget* Parent, const QString& Message);

}  // namespace parvelin
