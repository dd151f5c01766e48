// Modal boxes in Qt Test: a poller armed before the call that opens a box
// (or a dialog, or a menu) records what the box showed and closes it, so
// that the call returns.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// What a modal box showed, and the cursor while it was open.
struct ModalBox {
    bool Seen = false;
    QString Text;
    QString Title;
    QString ObjectName;
    QMessageBox::StandardButtons Buttons;
    bool Modal = false;
    int Cursor = -1;
};

// Arms a poller before the call that opens a modal widget or a menu: the
// call returns once Act has closed what Find found. The poller gives up when
// nothing opens within GiveUpMs (five seconds) of the event loop running
// again; it is gone once the pointer returned is null.
inline QPointer<QTimer> OnNextWidget(std::function<QWidget*()> Find, std::function<void(QWidget*)> Act,
                                     int GiveUpMs = 5000) {
    auto* Timer = new QTimer(qApp);
    auto Clock = std::make_shared<QElapsedTimer>();
    Clock->start();
    Timer->setInterval(5);
    QObject::connect(Timer, &QTimer::timeout, Timer, [=] {
        QWidget* Found = Find();
        if (Found == nullptr && Clock->elapsed() < GiveUpMs) return;
        Timer->stop();
        Timer->deleteLater();
        if (Found != nullptr) Act(Found);
    });
    Timer->start();
    return Timer;
}

// Arms a poller before the call that opens a box: the call returns once
// Act has closed the box. Result is no longer written once the pointer
// returned is null.
inline QPointer<QTimer> OnNextModalBox(ModalBox* Result, std::function<void(QMessageBox*)> Act,
                                       int GiveUpMs = 5000) {
    return OnNextWidget([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                        [=](QWidget* Found) {
                            auto* Box = static_cast<QMessageBox*>(Found);
                            Result->Seen = true;
                            Result->Text = Box->text();
                            Result->Title = Box->windowTitle();
                            Result->ObjectName = Box->objectName();
                            Result->Buttons = Box->standardButtons();
                            Result->Modal = Box->isModal();
                            const QCursor* Override = QApplication::overrideCursor();
                            Result->Cursor = Override ? Override->shape() : -1;
                            Act(Box);
                        },
                        GiveUpMs);
}

inline void Press(QMessageBox* Box, QMessageBox::StandardButton Button) { Box->button(Button)->click(); }
