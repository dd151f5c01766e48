#include "window/BackgroundJob.h"

#include <QtConcurrent/QtConcurrentRun>
#include <mutex>

namespace parvelin {
namespace {

constexpr int PollMs = 50;
// Before this share is done, or this long has passed, an estimate of the
// time left says more about the start than about the work.
constexpr double LeastFractionForEstimate = 0.005;
constexpr qint64 LeastMsForEstimate = 2000;

}  // namespace

// What the work and the window share; the work holds it for as long as it
// runs, also past the job's end.
struct BackgroundJob::Shared {
    std::atomic<bool> Stop{false};
    std::mutex Lock;
    ShownProgress Latest;
    bool Fresh = false;
};

BackgroundJob::BackgroundJob(QObject* Parent) : QObject(Parent) {
    Poller.setInterval(PollMs);
    connect(&Poller, &QTimer::timeout, this, &BackgroundJob::Poll);
    connect(&Watcher, &QFutureWatcher<Outcome>::finished, this, &BackgroundJob::Done);
}

BackgroundJob::~BackgroundJob() {
    if (State) State->Stop = true;
}

void BackgroundJob::Start(Work Task) {
    State = std::make_shared<Shared>();
    Busy = true;
    Known = false;
    const std::shared_ptr<Shared> Mine = State;
    Watcher.setFuture(QtConcurrent::run([Mine, Task = std::move(Task)] {
        const Tell Note = [&Mine](const ShownProgress& Now) {
            const std::lock_guard<std::mutex> Hold(Mine->Lock);
            Mine->Latest = Now;
            Mine->Fresh = true;
        };
        Outcome Result;
        try {
            Result.Deliver = Task(Mine->Stop, Note);
        } catch (...) {
            Result.Failure = std::current_exception();
        }
        return Result;
    }));
    Poller.start();
}

void BackgroundJob::Cancel() {
    if (State) State->Stop = true;
}

void BackgroundJob::Poll() {
    ShownProgress Now;
    {
        const std::lock_guard<std::mutex> Hold(State->Lock);
        if (!State->Fresh) return;
        State->Fresh = false;
        Now = State->Latest;
    }
    if (Now.Fraction < 0) {
        Known = false;
    } else if (!Known) {
        Known = true;
        KnownFrom = Now.Fraction;
        SinceKnown.start();
    }
    qint64 Left = -1;
    const double Done = Now.Fraction - KnownFrom;
    if (Known && Done >= LeastFractionForEstimate && SinceKnown.elapsed() >= LeastMsForEstimate)
        Left = static_cast<qint64>(static_cast<double>(SinceKnown.elapsed()) * (1 - Now.Fraction) / Done);
    emit Progressed(Now, Left);
}

void BackgroundJob::Done() {
    Poller.stop();
    Busy = false;
    const Outcome Result = Watcher.result();
    if (!Result.Failure && Result.Deliver) Result.Deliver();
    emit Ended(Result.Failure);
}

}  // namespace parvelin
