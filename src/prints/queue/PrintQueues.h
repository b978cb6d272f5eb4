#pragma once

#include "prints/queue/PrintJob.h"
#include "prints/queue/PrintQueue.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct TPrintQueueOptions {
    // The folder that keeps every waiting job as a file; empty keeps them in memory only.
    QString Folder;
    int FirstRetryMs = 2000;
    int LastRetryMs = 60000;
    int TimeoutMs = 5000; // connecting to and waiting for a receipt printer
    // The status word of a system printer (ReadPrinterStatus by default).
    std::function<int(const QString&)> StatusReader;
};

class QThread;

// A problem a queue met: shown to the waiter without stopping them.
struct TPrintProblem {
    QString Printer;
    QString JobName;
    QString Text;           // the message, naming the printer and the document
    QString JobId;          // the job that waits; empty for one that was never queued
    bool NoPrinter = false; // the till has no printer set up for the document
};

// The message of a document the till has no printer for.
QString NoPrinterText(const QString& aJobName);

// The print queues, one per printer, that the print modules hand their documents to. Each
// job is written to the folder right after Add (and always before it is first tried) and
// removed once printed, so a restart prints what was waiting, once.
class TPrintQueues {
public:
    explicit TPrintQueues(TPrintQueueOptions aOptions);
    ~TPrintQueues();
    TPrintQueues(const TPrintQueues&) = delete;
    TPrintQueues& operator=(const TPrintQueues&) = delete;

    // Called from any thread: keep them short and hand the work to your own thread.
    void SetObserver(std::function<void()> aChanged);
    void SetProblemObserver(std::function<void(const TPrintProblem&)> aProblem);

    // Puts the jobs found in the folder back in their queues; a file that is not a job is
    // renamed to .bad, logged and kept in SetAside. Returns how many jobs were loaded.
    int Load();
    // The damaged job files the loads set aside (their .bad names), until forgotten.
    QStringList SetAside() const;
    void ForgetSetAside();
    // Queues the request and returns its job id. A job that cannot be written to the folder
    // is logged and waits in memory. A request that names no printer is not queued: it is
    // reported as a problem and the id is empty.
    QString Add(TPrintRequest aRequest);

    struct TPrinterState {
        QString Printer;
        QString Problem;
        std::vector<TPrintQueue::TJobState> Jobs;
    };
    std::vector<TPrinterState> State() const; // the printers that have jobs waiting
    int Waiting() const;

    void RetryNow(const QString& aPrinter);
    // False when the job is being printed or is not queued.
    bool Drop(const QString& aId);
    bool Move(const QString& aId, const QString& aPrinter);

    // Waits until every queue is empty or waiting after a failure; false on timeout.
    bool WaitSettled(int aTimeoutMs) const;

    const TPrintQueueOptions& Options() const { return fOptions; }

private:
    TPrintQueue& QueueOf(const QString& aPrinter);
    QStringList fSetAside; // guarded by fMutex
    void WriteJobs();
    void WakeAll();
    void PrintJob(const TPrintJob& aJob, int aDots) const;
    void Notify() const;
    std::unique_ptr<TPrintJob> Take(const QString& aId);

    TPrintQueueOptions fOptions;
    mutable std::mutex fMutex;
    std::map<QString, std::unique_ptr<TPrintQueue>> fQueues;
    mutable std::mutex fObserverMutex;
    std::function<void()> fChanged;
    std::function<void(const TPrintProblem&)> fProblem;
    // The jobs' files are written on a thread of their own: handing over does not wait for
    // the disk.
    std::mutex fWriteMutex;
    std::condition_variable fWriteWake;
    std::deque<TPrintJob> fToWrite;
    bool fWriterStop = false;
    QThread* fWriter = nullptr;
    // On the user-interface thread the threads are woken once the action that handed the
    // documents over is done, so that they do not take the processor from it meanwhile.
    std::unique_ptr<QObject> fWakeContext;
    bool fWakePosted = false;
};

// The queues the print modules use; none installed prints at once on the calling thread.
void InstallPrintQueues(TPrintQueues* aQueues);
TPrintQueues* InstalledPrintQueues();
// Hands the request to the installed queues: false when none are installed.
bool SubmitToPrintQueue(TPrintRequest aRequest);
