// Saves a PNG of the main window as it looks after start-up, without a
// display: parvelin_screenshot FILE.png
// With a shape (a name of the command-line tool, e.g. "xshape") and
// optionally a noise amplitude, it runs that shape's button first and shows
// the main window with the sample window beside it.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "window/ParvelinApplication.h"
#include "run/RunTable.h"
#include "window/SampleWindow.h"
#include "window/WindowLayout.h"
#include "window/uParvelin.h"

namespace {

using namespace parvelin;

const QColor Desktop(58, 58, 64);
constexpr int Gap = 8;

const char* ButtonOf(const char* Shape) {
    for (const ControlEntry& Entry : WindowControls)
        if (Entry.Kind == ControlKind::Button && std::strcmp(RunRowOf(Entry.Run).Name, Shape) == 0) return Entry.Name;
    return nullptr;
}

// Clicks the button and answers the "finished" box that ends its run.
void RunButton(TfSimCorr& Window, const char* Button) {
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) Box->accept();
    });
    Answer.start(10);
    Window.findChild<QPushButton*>(QString::fromLatin1(Button))->click();
}

SampleWindow& SampleWindowOf() {
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Sample = qobject_cast<SampleWindow*>(Window)) return *Sample;
    qFatal("no sample window");
}

// The two windows side by side, as on a desktop.
QImage BothWindows(QWidget& Main, QWidget& Sample) {
    const QImage Left = Main.grab().toImage(), Right = Sample.grab().toImage();
    QImage Both(Left.width() + Gap + Right.width(), std::max(Left.height(), Right.height()), QImage::Format_RGB32);
    Both.fill(Desktop);
    QPainter Painter(&Both);
    Painter.drawImage(0, 0, Left);
    Painter.drawImage(Left.width() + Gap, 0, Right);
    return Both;
}

}  // namespace

int main(int argc, char** argv) {
    const char* Button = argc >= 3 ? ButtonOf(argv[2]) : nullptr;
    if (argc < 2 || argc > 4 || (argc >= 3 && !Button)) {
        std::fprintf(stderr, "usage: %s FILE.png [SHAPE [NOISE]]\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    parvelin::ParvelinApplication Application(argc, argv);
    const QString File = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Neither the user's settings nor the working directory see the run.
    QTemporaryDir Scratch;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Scratch.path());
    QDir::setCurrent(Scratch.path());

    const auto Window = std::make_unique<TfSimCorr>();
    Window->show();
    QApplication::processEvents();
    QImage Shot;
    if (Button) {
        if (argc == 4) Window->findChild<QLineEdit*>(QStringLiteral("noisetxt"))->setText(QString::fromLocal8Bit(argv[3]));
        RunButton(*Window, Button);
        SampleWindow& Sample = SampleWindowOf();
        Sample.Open();
        QApplication::processEvents();
        Shot = BothWindows(*Window, Sample);
    } else {
        Shot = Window->grab().toImage();
    }
    if (!Shot.save(File, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
