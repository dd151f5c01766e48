/*
 * Keeps the last folder of each kind of dialog under its own "folders/" key in the program's
 * settings, so that "tables" and "plots" do not disturb each other.
 */
#include "window/Remembered.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace parvelin {

QString LastFolder(const QString& Kind) {
    return ProgramSettings().value(QStringLiteral("folders/") + Kind, QDir::currentPath()).toString();
}

void RememberFolder(const QString& Kind, const QString& File) {
    ProgramSettings().setValue(QStringLiteral("folders/") + Kind, QFileInfo(File).absolutePath());
}

QString AskForTable(QWidget* Parent, const QString& Title) {
    const QString Path = QFileDialog::getOpenFileName(Parent, Title, LastFolder(QStringLiteral("tables")),
                                                      QStringLiteral("Tables (*.csv *.tsv *.txt *.dat);;All files (*)"));
    // A cancelled dialog gives an empty path, which must not replace the remembered folder.
    if (!Path.isEmpty()) RememberFolder(QStringLiteral("tables"), Path);
    return Path;
}

}  // namespace parvelin
