// What the window suites share: every test starts a fresh main window in a
// fresh working folder, where its sample files and Qt's settings land, with
// Cancel of the error dialog noted instead of ending the program; and the
// colours the window is drawn in.
#pragma once

#include <QColor>
#include <QDir>
#include <QMenuBar>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "tests/support/WorkingFolder.h"
#include "window/ParvelinApplication.h"
#include "window/uParvelin.h"

namespace parvelin {

const QColor ResultColour(210, 255, 255);
const QColor PanelColour(98, 0, 187);

class WindowSuite : public QObject {
protected:
    // For each suite's init() and cleanup().
    void StartWindow() {
        Here = std::make_unique<WorkingFolder>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(Here->Path()));
        ExitCode = -1;
        ParvelinApplication::instance()->ExitHook = [this](int Code) { ExitCode = Code; };
        ShowWindow();
    }

    void StopWindow() {
        Window.reset();
        Here.reset();
    }

    // A new start of the program in the same folder, with the settings the
    // last one left.
    void RestartWindow() {
        Window.reset();
        ShowWindow();
    }

    // The one control of that name and kind, or null.
    template <typename T>
    T* Control(const char* Name) const {
        const QList<T*> Found = Window->findChildren<T*>(QString::fromLatin1(Name));
        return Found.size() == 1 ? Found.first() : nullptr;
    }

    // The designed form below the menu bar, and the window around both.
    static QSize FormSize() { return QSize(675, 469); }
    QSize WindowSize() const { return FormSize() + QSize(0, Window->Menus()->height()); }

    QString InFolder(const char* Name) const {
        return QDir(QString::fromStdString(Here->Path())).filePath(QLatin1String(Name));
    }

    std::unique_ptr<WorkingFolder> Here;
    std::unique_ptr<TfSimCorr> Window;
    int ExitCode = -1;  // given to the exit hook by Cancel, -1 if none

private:
    void ShowWindow() {
        Window = std::make_unique<TfSimCorr>();
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }
};

}  // namespace parvelin
