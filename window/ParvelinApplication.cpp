#include "window/ParvelinApplication.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <clocale>

namespace parvelin {

namespace {

// fonts-wine ships a Tahoma-metric font where fontconfig does not look for
// it. Without it Qt substitutes the system's sans font.
const char* const TahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                   "/usr/share/wine/fonts/tahomabd.ttf"};

QString Message(std::exception_ptr Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& Caught) {
        return QString::fromUtf8(Caught.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// The dialog wraps its text only between words and grows to its widest
// word, so a long field text quoted whole would push it past the screen's
// edge. No word is shown wider than this.
constexpr int WidestWord = 400;

// The message with each word wider than WidestWord shortened in its middle.
QString WithShortWords(const QString& Message, const QFontMetrics& Metrics) {
    const QRegularExpression Word(QStringLiteral("\\S+"));
    QString Shown;
    qsizetype Done = 0;
    for (const QRegularExpressionMatch& Found : Word.globalMatch(Message)) {
        Shown += Message.mid(Done, Found.capturedStart() - Done);
        Shown += Metrics.elidedText(Found.captured(), Qt::ElideMiddle, WidestWord);
        Done = Found.capturedEnd();
    }
    return Shown + Message.mid(Done);
}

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
    const QString Full = Message(Error);
    QMessageBox Box(QMessageBox::Critical, applicationName(), Full, QMessageBox::Ok | QMessageBox::Cancel,
                    activeWindow());
    Box.setObjectName(QStringLiteral("errorBox"));
    // Messages quote what the user typed, which may look like markup.
    Box.setTextFormat(Qt::PlainText);
    const QString Shown = WithShortWords(Full, Box.fontMetrics());
    if (Shown != Full) {
        Box.setText(Shown);
        Box.setDetailedText(Full);
        // Once pressed, "Show Details..." has the focus; as a dialog's button
        // it would then take Return, which closes the box with OK.
        for (QAbstractButton* Button : Box.buttons())
            if (auto* Push = qobject_cast<QPushButton*>(Button); Push && Box.buttonRole(Button) == QMessageBox::ActionRole)
                Push->setAutoDefault(false);
    }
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
        ReportError(std::current_exception());
        return false;
    }
}

}  // namespace parvelin
