// The Help menu's windows: the manual (the README and the window's chapter,
// built into the program so that every build has them) and the About box.
#pragma once

class QWidget;

namespace parvelin {

// Opens the manual in a window of its own beside Parent; returns it.
QWidget* ShowManual(QWidget* Parent);

// The program's name, version and what it is built with, in a box.
void ShowAbout(QWidget* Parent);

}  // namespace parvelin
