// A study in the background: a thread of its own runs RunStudy on a worker
// pool of its own (the window's runs keep theirs), with a cancel flag of its
// own; the progress, the record or the failure reach the window's thread as
// signals.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "run/Study.h"

namespace parvelin {

class StudyRunner : public QObject {
    Q_OBJECT
public:
    explicit StudyRunner(QObject* Parent = nullptr);
    // Cancels a running study and waits for its thread.
    ~StudyRunner() override;

    // Starts the study; a study must not be running.
    void Start(const StudyRequest& Request);
    void Cancel();
    bool Running() const { return Busy; }

    // The record of the last study that finished.
    const StudyRecord& Record() const { return *Last; }

signals:
    void Progressed(qint64 Done, qint64 Total);
    void Completed();
    void Stopped();
    void Failed(const QString& Message);

private:
    void Ended();

    WorkerPool Pool;
    std::atomic<bool> Stop{false};
    bool Busy = false;  // read and written on the window's thread only
    std::unique_ptr<StudyRecord> Last;
    std::unique_ptr<StudyRecord> Next;  // written by the study's thread before it signals
    std::thread Worker;
};

}  // namespace parvelin
