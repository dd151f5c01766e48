#include "window/Remembered.h"

#include <QDir>
#include <QFileInfo>

namespace parvelin {

QString LastFolder(const QString& Kind) {
    return ProgramSettings().value(QStringLiteral("folders/") + Kind, QDir::currentPath()).toString();
}

void RememberFolder(const QString& Kind, const QString& File) {
    ProgramSettings().setValue(QStringLiteral("folders/") + Kind, QFileInfo(File).absolutePath());
}

}  // namespace parvelin
