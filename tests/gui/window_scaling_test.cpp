// The window under a scale factor (QT_SCALE_FACTOR, 1 when unset) on a
// screen large enough for it: it keeps its designed size in
// device-independent pixels, fits the screen, cannot be made smaller, and
// every control shows its whole text inside its parent.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <memory>

#include "window/ParvelinApplication.h"
#include "window/uParvelin.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

qreal Factor() {
    const QString Set = qEnvironmentVariable("QT_SCALE_FACTOR");
    return Set.isEmpty() ? 1 : Set.toDouble();
}

// The width a control needs to show its text unclipped.
int NeededWidth(const QWidget* Control) {
    const QFontMetrics& Metrics = Control->fontMetrics();
    if (auto* Label = qobject_cast<const QLabel*>(Control)) return Metrics.horizontalAdvance(Label->text());
    if (auto* Check = qobject_cast<const QCheckBox*>(Control)) return Check->sizeHint().width();
    if (auto* Button = qobject_cast<const QPushButton*>(Control)) {
        // The style's frame and margin on either side of the caption.
        const int Margin = Button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button) +
                           2 * Button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button);
        return Metrics.horizontalAdvance(Button->text()) + Margin;
    }
    if (auto* Box = qobject_cast<const QGroupBox*>(Control)) return Metrics.horizontalAdvance(Box->title());
    if (auto* Edit = qobject_cast<const QLineEdit*>(Control)) return Metrics.horizontalAdvance(Edit->text());
    return 0;
}

}  // namespace

class WindowScalingTest : public WindowSuite {
    Q_OBJECT

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void windowKeepsItsDesignedSizeAndFitsTheScreen() {
        QCOMPARE(Window->devicePixelRatioF(), Factor());
        QCOMPARE(Window->size(), WindowSize());
        QCOMPARE(Window->minimumSize(), WindowSize());
        const QRect Screen = Window->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Window->frameGeometry()), "the window reaches past the screen");
        Window->resize(400, 300);
        QCOMPARE(Window->size(), WindowSize());
    }

    // The grab holds device pixels: the controls reach the scaled places.
    void controlsAreDrawnScaled() {
        const QImage Shot = Window->Form()->grab().toImage();
        QCOMPARE(Shot.size(), (QSizeF(FormSize()) * Factor()).toSize());
        const auto At = [&](int X, int Y) { return Shot.pixelColor((QPointF(X, Y) * Factor()).toPoint()); };
        QCOMPARE(At(300, 241), PanelColour);
        QCOMPARE(At(500, 214), ResultColour);                         // dcorrTxt
        QCOMPARE(At(297 + 2 + 27 + 70, 404 + 16 + 17), ResultColour);  // totdisttxt
    }

    void everyControlShowsItsWholeTextInsideItsParent() {
        const QList<QWidget*> Controls = Window->Form()->findChildren<QWidget*>();
        QVERIFY(!Controls.isEmpty());
        for (const QWidget* Control : Controls) {
            const QByteArray Name = Control->objectName().toLatin1();
            QVERIFY2(Control->parentWidget()->rect().contains(Control->geometry()), Name + " reaches past its parent");
            QVERIFY2(NeededWidth(Control) <= Control->width(), Name + " clips its text");
        }
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    WindowScalingTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "window_scaling_test.moc"
