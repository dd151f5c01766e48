// The one way the window's dialogs run a long job: on Qt's thread pool, with
// a stop flag, its progress, and its outcome handed back on the window's
// thread. The work only notes its progress; the job reads the latest note 20
// times a second, so a job of many small steps posts no event per step.
// Destroying the job (its dialog closing) stops the work and lets it end on
// its own: no window waits for it, and what it computed is dropped.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace parvelin {

// Where a job is: the fraction of the whole done (negative while the step in
// work cannot tell), and the step's name ("permutation 120 of 199").
struct ShownProgress {
    double Fraction = -1;
    QString Phase;
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    // Runs on the window's thread once the work has succeeded, unless the job
    // is gone by then: it hands the work's results to the dialog.
    using Delivery = std::function<void()>;
    using Tell = std::function<void(const ShownProgress&)>;
    // Runs on a pool thread; may call Tell as often as it likes, from any
    // thread, and ends with Cancelled once Stop is set.
    using Work = std::function<Delivery(const std::atomic<bool>& Stop, const Tell& Progress)>;

    explicit BackgroundJob(QObject* Parent = nullptr);
    ~BackgroundJob() override;

    // Starts the work; a job must not be running.
    void Start(Work Task);
    void Cancel();
    bool Running() const { return Busy; }

signals:
    // At most 20 times a second while the work runs. Left is the time the
    // work still needs, estimated from its fraction, in milliseconds; -1
    // while it cannot be told.
    void Progressed(const ShownProgress& Now, qint64 Left);
    // The work ended: after its delivery ran (no Failure), or with the
    // failure (a Cancelled when it stopped at Cancel).
    void Ended(std::exception_ptr Failure);

private:
    struct Shared;
    struct Outcome {
        Delivery Deliver;
        std::exception_ptr Failure;
    };

    void Poll();
    void Done();

    std::shared_ptr<Shared> State;
    QFutureWatcher<Outcome> Watcher;
    QTimer Poller;
    QElapsedTimer SinceKnown;  // since the fraction became known
    double KnownFrom = 0;      // what it was then
    bool Known = false;
    bool Busy = false;
};

}  // namespace parvelin
