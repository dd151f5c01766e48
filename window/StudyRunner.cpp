/*
 * Runs one study at a time on a thread of its own and brings the outcome back to the thread this
 * object lives in. The worker leaves its record in Next and queues a call, which joins the thread
 * and then emits Completed, Stopped or Failed. Stop carries a cancel across the threads.
 */
#include "window/StudyRunner.h"

#include <QMetaObject>
#include <exception>

namespace parvelin {

StudyRunner::StudyRunner(QObject* Parent) : QObject(Parent) {}

StudyRunner::~StudyRunner() {
    Stop.store(true);
    if (Worker.joinable()) Worker.join();
}

void StudyRunner::Start(const StudyRequest& Request) {
    if (Worker.joinable()) Worker.join();
    Stop.store(false);
    Busy = true;
    Worker = std::thread([this, Request] {
        // The progress goes on as a signal, which Qt queues to the window's
        // thread.
        const JobControl Control(&Stop, [this](const JobProgress& Now) { emit Progressed(Now.Done, Now.Total); });
        try {
            Next = std::make_unique<StudyRecord>(RunStudy(Request, Pool, Control));
            QMetaObject::invokeMethod(this, [this] {
                Last = std::move(Next);
                Ended();
                emit Completed();
            }, Qt::QueuedConnection);
        } catch (const Cancelled&) {
            QMetaObject::invokeMethod(this, [this] {
                Ended();
                emit Stopped();
            }, Qt::QueuedConnection);
        } catch (const std::exception& Error) {
            const QString Message = QString::fromStdString(Error.what());
            QMetaObject::invokeMethod(this, [this, Message] {
                Ended();
                emit Failed(Message);
            }, Qt::QueuedConnection);
        }
    });
}

void StudyRunner::Cancel() { Stop.store(true); }

// Joins before Busy falls and before the caller emits, so a slot of the ending signals finds
// Running() false and may call Start.
void StudyRunner::Ended() {
    if (Worker.joinable()) Worker.join();
    Busy = false;
}

}  // namespace parvelin
