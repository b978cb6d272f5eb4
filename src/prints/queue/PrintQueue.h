#pragma once

#include "prints/queue/PrintJob.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// One printer's jobs, printed in order on a thread of their own. A job that fails stays at
// the front and is tried again after a wait that doubles up to a limit. Its file in the
// queue folder is written before it is first tried and removed only once it printed.
class TPrintQueue {
public:
    struct TContext {
        // Prints the job or throws; runs on the queue's thread.
        std::function<void(const TPrintJob&, int aDots)> Print;
        // The queue changed (a job added, printed, failed); from any thread.
        std::function<void()> Changed;
        // The first failure after the queue last printed: the job, the error and whether the
        // printer said it is not ready.
        std::function<void(const TPrintJob&, const QString& aError, bool aNotReady)> Failed;
        int FirstRetryMs = 2000;
        int LastRetryMs = 60000;
    };

    struct TJobState {
        QString Id;
        QString JobName;
        qint64 CreatedMs = 0;
        int Attempts = 0;
        QString LastError;
        bool Printing = false;
    };

    TPrintQueue(QString aPrinter, TContext aContext);
    ~TPrintQueue(); // finishes the job being printed, keeps the others on disk
    TPrintQueue(const TPrintQueue&) = delete;
    TPrintQueue& operator=(const TPrintQueue&) = delete;

    const QString& Printer() const { return fPrinter; }
    void SetDots(int aDots) { fDots = aDots; }

    // Without aWake the thread finds the job when Wake is called (or its wait ends).
    void Add(std::unique_ptr<TPrintJob> aJob, bool aWake = true);
    void Wake();
    // Takes the job out unless it is being printed; nullptr then or when it is not here.
    std::unique_ptr<TPrintJob> Take(const QString& aId);
    void RetryNow();

    std::vector<TJobState> Jobs() const;
    QString Problem() const; // the last error while jobs wait; empty when printing goes well
    // Nothing to do until a retry: empty, or waiting after a failure.
    bool Settled() const;

    static QString JobFile(const QString& aFolder, const QString& aId);

private:
    void Run();

    const QString fPrinter;
    const TContext fContext;
    std::atomic<int> fDots{576};
    mutable std::mutex fMutex;
    std::condition_variable fWake;
    std::deque<std::unique_ptr<TPrintJob>> fJobs;
    bool fStop = false;
    bool fPrinting = false;
    int fFailures = 0;
    QString fProblem;
    std::chrono::steady_clock::time_point fRetryAt;
    QThread* fThread = nullptr;
};
