// The one way the dialogs run their work: the outcome handed back on the
// window's thread, the progress read at most 20 times a second however often
// the work tells it, Cancel, and a job destroyed while its work runs.
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "core/Cancelled.h"
#include "window/BackgroundJob.h"
#include "window/ParvelinApplication.h"

using namespace parvelin;

namespace {

// Work that tells its progress as fast as it can until stopped or done.
BackgroundJob::Work Busy(int Milliseconds, std::shared_ptr<std::atomic<long>> Told) {
    return [=](const std::atomic<bool>& Stop, const BackgroundJob::Tell& Tell) -> BackgroundJob::Delivery {
        QElapsedTimer Clock;
        Clock.start();
        while (Clock.elapsed() < Milliseconds) {
            if (Stop) throw Cancelled();
            Tell({static_cast<double>(Clock.elapsed()) / Milliseconds, QStringLiteral("busy")});
            ++*Told;
        }
        return [] {};
    };
}

}  // namespace

class BackgroundJobTest : public QObject {
    Q_OBJECT

private slots:
    void deliversOnTheWindowsThread() {
        BackgroundJob Job;
        QThread* WorkThread = nullptr;
        QThread* DeliveryThread = nullptr;
        QSignalSpy Ended(&Job, &BackgroundJob::Ended);
        Job.Start([&](const std::atomic<bool>&, const BackgroundJob::Tell&) -> BackgroundJob::Delivery {
            WorkThread = QThread::currentThread();
            return [&] { DeliveryThread = QThread::currentThread(); };
        });
        QVERIFY(Job.Running());
        QVERIFY(Ended.wait(10000));
        QVERIFY(!Job.Running());
        QVERIFY(WorkThread != QThread::currentThread());
        QCOMPARE(DeliveryThread, QThread::currentThread());
        QVERIFY(!Ended.front().front().value<std::exception_ptr>());
    }

    void failuresComeBack() {
        BackgroundJob Job;
        QSignalSpy Ended(&Job, &BackgroundJob::Ended);
        Job.Start([](const std::atomic<bool>&, const BackgroundJob::Tell&) -> BackgroundJob::Delivery {
            throw std::runtime_error("broken");
        });
        QVERIFY(Ended.wait(10000));
        const auto Failure = Ended.front().front().value<std::exception_ptr>();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(Failure));
    }

    // A million notes a second reach the window at most 20 times a second.
    void progressIsReadAtMostTwentyTimesASecond() {
        BackgroundJob Job;
        auto Told = std::make_shared<std::atomic<long>>(0);
        QSignalSpy Progressed(&Job, &BackgroundJob::Progressed);
        QSignalSpy Ended(&Job, &BackgroundJob::Ended);
        QElapsedTimer Clock;
        Clock.start();
        Job.Start(Busy(1000, Told));
        QVERIFY(Ended.wait(10000));
        QVERIFY(*Told > 1000);
        QVERIFY(Progressed.size() >= 5);
        QVERIFY2(Progressed.size() <= Clock.elapsed() / 50 + 1, qPrintable(QString::number(Progressed.size())));
        QCOMPARE(Progressed.back().front().value<ShownProgress>().Phase, QStringLiteral("busy"));
    }

    void cancelStopsTheWork() {
        BackgroundJob Job;
        QSignalSpy Ended(&Job, &BackgroundJob::Ended);
        Job.Start(Busy(60000, std::make_shared<std::atomic<long>>(0)));
        QTest::qWait(50);
        Job.Cancel();
        QVERIFY(Ended.wait(10000));
        QVERIFY_THROWS_EXCEPTION(Cancelled, std::rethrow_exception(Ended.front().front().value<std::exception_ptr>()));
    }

    // Its dialog closed, a job goes at once; its work stops on its own.
    void destroyingTheJobLeavesItsWorkToStop() {
        bool Delivered = false;
        {
            BackgroundJob Job;
            auto Work = Busy(60000, std::make_shared<std::atomic<long>>(0));
            Job.Start([&Delivered, Work](const std::atomic<bool>& Stop, const BackgroundJob::Tell& Tell) {
                Work(Stop, Tell);
                return BackgroundJob::Delivery([&Delivered] { Delivered = true; });
            });
            QTest::qWait(50);
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QTest::qWait(100);
        QVERIFY(!Delivered);
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    BackgroundJobTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "background_job_test.moc"
