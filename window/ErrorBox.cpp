#include "window/ErrorBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace parvelin {
namespace {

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

QString ErrorMessage(std::exception_ptr Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& Caught) {
        return QString::fromUtf8(Caught.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void SetErrorText(QMessageBox& Box, const QString& Message) {
    // Messages quote what the user typed, which may look like markup.
    Box.setTextFormat(Qt::PlainText);
    const QString Shown = WithShortWords(Message, Box.fontMetrics());
    Box.setText(Shown);
    if (Shown == Message) return;
    Box.setDetailedText(Message);
    // Once pressed, "Show Details..." has the focus; as a dialog's button it
    // would then take Return, which closes the box with OK.
    for (QAbstractButton* Button : Box.buttons())
        if (auto* Push = qobject_cast<QPushButton*>(Button); Push && Box.buttonRole(Button) == QMessageBox::ActionRole)
            Push->setAutoDefault(false);
}

void ShowPlainError(QWidget* Parent, const QString& Message) {
    const QString Title = Parent ? Parent->window()->windowTitle() : QApplication::applicationName();
    QMessageBox Box(QMessageBox::Critical, Title.isEmpty() ? QApplication::applicationName() : Title, QString(),
                    QMessageBox::Ok, Parent);
    Box.setObjectName(QStringLiteral("plainErrorBox"));
    SetErrorText(Box, Message);
    Box.exec();
}

}  // namespace parvelin
