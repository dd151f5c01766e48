#include "window/StudyRunner.h"

#include <QMetaObject>
#include <exception>

namespace parvelin {

// Hands the study's progress on as a signal; Qt queues it to the window's
// thread.
class StudyRunner::Relay : public StudyObserver {
public:
    explicit Relay(StudyRunner& Runner) : Runner(Runner) {}
    void Progress(long long Done, long long Total) override { emit Runner.Progressed(Done, Total); }

private:
    StudyRunner& Runner;
};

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
        Relay Progress(*this);
        try {
            Next = std::make_unique<StudyRecord>(RunStudy(Request, Pool, Progress, &Stop));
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

void StudyRunner::Ended() {
    if (Worker.joinable()) Worker.join();
    Busy = false;
}

}  // namespace parvelin
