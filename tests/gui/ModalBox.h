// Modal boxes in Qt Test: a poller armed before the call that opens a box
// records what the box showed and closes it, so that the call returns.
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

// Arms a poller before the call that opens a box: the call returns once
// Act has closed the box. The poller gives up when no box opens within
// GiveUpMs (five seconds) of the event loop running again; it is gone, and
// Result no longer written, once the pointer returned is null.
inline QPointer<QTimer> OnNextModalBox(ModalBox* Result, std::function<void(QMessageBox*)> Act,
                                       int GiveUpMs = 5000) {
    auto* Timer = new QTimer(qApp);
    auto Clock = std::make_shared<QElapsedTimer>();
    Clock->start();
    Timer->setInterval(5);
    QObject::connect(Timer, &QTimer::timeout, Timer, [=] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (Box == nullptr && Clock->elapsed() < GiveUpMs) return;
        Timer->stop();
        Timer->deleteLater();
        if (Box == nullptr) return;
        Result->Seen = true;
        Result->Text = Box->text();
        Result->Title = Box->windowTitle();
        Result->ObjectName = Box->objectName();
        Result->Buttons = Box->standardButtons();
        Result->Modal = Box->isModal();
        const QCursor* Override = QApplication::overrideCursor();
        Result->Cursor = Override ? Override->shape() : -1;
        Act(Box);
    });
    Timer->start();
    return Timer;
}

inline void Press(QMessageBox* Box, QMessageBox::StandardButton Button) { Box->button(Button)->click(); }
