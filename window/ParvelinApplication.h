// The application object: the locale and font set-up every window relies on,
// and the error dialog that ends a failed run of the ten buttons.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace parvelin {

class ParvelinApplication : public QApplication {
    Q_OBJECT
public:
    ParvelinApplication(int& Argc, char** Argv);

    static ParvelinApplication* instance();

    // Shows the error's message with OK and Cancel. OK, Escape and closing
    // the dialog return to the idle window; Cancel ends the program with exit
    // code 1 through ExitHook. A word too wide for the screen (a long field
    // text) is shortened in its middle, the whole message then in the details.
    void ReportError(std::exception_ptr Error);

    // Ends the program; tests replace it to observe Cancel.
    std::function<void(int)> ExitHook;

    // The last resort for errors escaping an event handler outside a run:
    // Qt's widget code is not exception-safe, so runs catch at their own
    // boundary and this only keeps the program from terminating, with the
    // plain box of window/ErrorBox.h.
    bool notify(QObject* Receiver, QEvent* Event) override;
};

}  // namespace parvelin
