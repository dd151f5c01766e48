// What the window keeps across restarts in Qt's settings: the last folder of
// each kind of file dialog, and the dialogs' last choices.
#pragma once

#include <QSettings>
#include <QString>
#include <QWidget>

namespace parvelin {

// The settings every window of the program shares.
inline QSettings ProgramSettings() { return QSettings(QStringLiteral("Parvelin"), QStringLiteral("Parvelin")); }

// The folder the file dialogs of Kind ("tables", "plots", "studies") showed
// last; the working folder at first.
QString LastFolder(const QString& Kind);

// Keeps the folder of File for the next dialog of Kind.
void RememberFolder(const QString& Kind, const QString& File);

// Asks for a table to read in the folder of the last table, and keeps the
// chosen one's folder; empty when the user cancels.
QString AskForTable(QWidget* Parent, const QString& Title);

}  // namespace parvelin
