/*
 * Builds the manual window and the About box from texts and version strings compiled into the
 * program.
 */
#include "window/HelpWindows.h"

#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>

namespace parvelin {
namespace {

QString Resource(const char* Name) {
    QFile In(QString::fromLatin1(Name));
    // A resource that cannot be opened gives an empty string, so the manual still opens with that
    // part blank.
    return In.open(QIODevice::ReadOnly) ? QString::fromUtf8(In.readAll()) : QString();
}

}  // namespace

QWidget* ShowManual(QWidget* Parent) {
    auto* Manual = new QTextBrowser(Parent);
    Manual->setWindowFlag(Qt::Window);
    // Closing deletes the window, so the returned pointer must not be used after that.
    Manual->setAttribute(Qt::WA_DeleteOnClose);
    Manual->setObjectName(QStringLiteral("manualWindow"));
    Manual->setWindowTitle(QStringLiteral("Parvelin — manual"));
    Manual->setOpenExternalLinks(true);
    // The blank line keeps the second text's first line from joining the README's last paragraph.
    Manual->setMarkdown(Resource(":/manual/README.md") + QStringLiteral("\n\n") + Resource(":/manual/docs/window.md"));
    Manual->resize(760, 720);
    Manual->show();
    Manual->raise();
    return Manual;
}

void ShowAbout(QWidget* Parent) {
    QMessageBox Box(QMessageBox::Information, QStringLiteral("About Parvelin"),
                    QStringLiteral("Parvelin %1\n\nThe squared distance correlation and a kernel similarity "
                                   "correlation, on test shapes and on your own tables, in 80-bit precision.\n\n"
                                   "Built with Qt %2, used under the GNU LGPL version 3.")
                        .arg(QStringLiteral(PARVELIN_VERSION), QString::fromLatin1(qVersion())),
                    QMessageBox::Ok, Parent);
    Box.setObjectName(QStringLiteral("aboutBox"));
    // Blocks until the box is closed, which lets it live on the stack.
    Box.exec();
}

}  // namespace parvelin
