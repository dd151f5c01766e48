#include "window/ParvelinApplication.h"

#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <clocale>

#include "window/ErrorBox.h"

namespace parvelin {

namespace {

// fonts-wine ships a Tahoma-metric font where fontconfig does not look for
// it. Without it Qt substitutes the system's sans font.
const char* const TahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                   "/usr/share/wine/fonts/tahomabd.ttf"};

}  // namespace

ParvelinApplication::ParvelinApplication(int& Argc, char** Argv)
    : QApplication(Argc, Argv), ExitHook([](int Code) { QCoreApplication::exit(Code); }) {
    // QApplication has switched the C library to the user's locale; sample
    // files and every other machine-readable output keep the "." of "C".
    // The fields take the user's separators from QLocale instead.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(QStringLiteral("Parvelin"));
    for (const char* File : TahomaFiles) {
        if (QFile::exists(QString::fromLatin1(File))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(File));
        }
    }
}

ParvelinApplication* ParvelinApplication::instance() {
    return static_cast<ParvelinApplication*>(QCoreApplication::instance());
}

void ParvelinApplication::ReportError(std::exception_ptr Error) {
    QMessageBox Box(QMessageBox::Critical, applicationName(), QString(), QMessageBox::Ok | QMessageBox::Cancel,
                    activeWindow());
    Box.setObjectName(QStringLiteral("errorBox"));
    SetErrorText(Box, ErrorMessage(Error));
    // Escape and the dialog's close button would count as Cancel, ending the
    // session and its fitted scales for a user who only meant to dismiss it.
    Box.setDefaultButton(QMessageBox::Ok);
    Box.setEscapeButton(QMessageBox::Ok);
    if (Box.exec() == QMessageBox::Cancel) ExitHook(1);
}

bool ParvelinApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowPlainError(activeWindow(), ErrorMessage(std::current_exception()));
        return false;
    }
}

}  // namespace parvelin
