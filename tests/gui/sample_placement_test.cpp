// Where the sample window opens, on a screen of 1600 x 1200 pixels at the
// scale factor of the run (QT_SCALE_FACTOR): beside the main window where it
// fits, else inside the available screen; a remembered place that lies off
// the screen is moved inside it without being forgotten; a place remembered
// under another scale factor comes back at the same spot in device pixels.
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include "window/SamplePlacement.h"
#include "window/SampleWindow.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

SampleWindow* TheSampleWindow() {
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Sample = qobject_cast<SampleWindow*>(Window)) return Sample;
    return nullptr;
}

qreal Factor() {
    const QString Set = qEnvironmentVariable("QT_SCALE_FACTOR");
    return Set.isEmpty() ? 1 : Set.toDouble();
}

}  // namespace

class SamplePlacementTest : public WindowSuite {
    Q_OBJECT

private:
    // Remembers Place, at the scale factor Scale, as a session would.
    void Remember(const QRect& Place, double Scale) {
        QSettings Settings(QStringLiteral("Parvelin"), QStringLiteral("Parvelin"));
        Settings.setValue(QStringLiteral("sampleWindow/geometry"), Place);
        Settings.setValue(QStringLiteral("sampleWindow/scale"), Scale);
    }

    QRect Available() const { return Window->screen()->availableGeometry(); }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void placementBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("Main");
        QTest::addColumn<QRect>("Expected");
        const QRect Screen(0, 0, 1600, 1200);
        QTest::newRow("room on the right") << QRect(100, 50, 675, 469) << QRect(783, 50, 640, 480);
        QTest::newRow("room on the left only") << QRect(900, 50, 675, 469) << QRect(252, 50, 640, 480);
        QTest::newRow("centred: over the right edge") << QRect(462, 365, 675, 469) << QRect(960, 365, 640, 480);
        QTest::newRow("near the bottom") << QRect(100, 1000, 675, 469) << QRect(783, 720, 640, 480);
    }

    void placementBesideTheMainWindow() {
        QFETCH(QRect, Main);
        QFETCH(QRect, Expected);
        QCOMPARE(BesideMainWindow(Main, QSize(640, 480), QRect(0, 0, 1600, 1200)), Expected);
    }

    void firstOpenIsOnTheAvailableScreen() {
        TheSampleWindow()->Open();
        QVERIFY(Available().contains(TheSampleWindow()->frameGeometry()));
        QVERIFY(TheSampleWindow()->frameGeometry().intersects(Window->frameGeometry()) ==
                (Available().right() - Window->frameGeometry().right() < 648 &&
                 Window->frameGeometry().left() - Available().left() < 648));
    }

    // Another session left the window off this screen: it opens inside it,
    // and the place it was left at is still the one remembered.
    void placeOffTheScreenIsMovedInsideAndKept() {
        const QRect Far(5000, 3000, 600, 420);
        Remember(Far, Factor());
        TheSampleWindow()->Open();
        QVERIFY(Available().contains(TheSampleWindow()->frameGeometry()));
        QCOMPARE(TheSampleWindow()->size(), QSize(600, 420));
        RestartWindow();
        QCOMPARE(QSettings(QStringLiteral("Parvelin"), QStringLiteral("Parvelin")).value(QStringLiteral("sampleWindow/geometry")).toRect(), Far);
    }

    // Left at (100, 50) under a scale factor of 2: the same device pixels
    // under this one.
    void placeUnderAnotherScaleIsTheSameSpot() {
        Remember(QRect(100, 50, 560, 400), 2);
        TheSampleWindow()->Open();
        QCOMPARE(TheSampleWindow()->geometry(), QRect((QPointF(100, 50) * 2 / Factor()).toPoint(), QSize(560, 400)));
        QVERIFY(Available().contains(TheSampleWindow()->frameGeometry()));
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    SamplePlacementTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "sample_placement_test.moc"
