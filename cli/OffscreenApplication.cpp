#include "cli/OffscreenApplication.h"

#include <QApplication>
#include <clocale>

namespace parvelin {
namespace {

// Qt's warnings about the platform it runs on ("XDG_RUNTIME_DIR not set")
// mean nothing to the tool's user; its errors still go through.
void QuietQtMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtCriticalMsg || Type == QtFatalMsg) qt_message_output(Type, Context, Message);
}

}  // namespace

OffscreenApplication::OffscreenApplication() : Previous(qInstallMessageHandler(&QuietQtMessages)) {
    if (QCoreApplication::instance()) return;
    // The application object switches the C library to the user's locale;
    // every other output of the tool keeps the "C" one.
    const std::string Locale = std::setlocale(LC_ALL, nullptr);
    Application = std::make_unique<QApplication>(Argc, Argv);
    std::setlocale(LC_ALL, Locale.c_str());
}

OffscreenApplication::~OffscreenApplication() {
    Application.reset();
    qInstallMessageHandler(Previous);
}

}  // namespace parvelin
