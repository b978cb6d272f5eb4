/*
 * Runs one printer's jobs on a dedicated thread: Add inserts jobs ordered by id, Run prints the
 * front one, and Take, Jobs, Problem and Settled read or change the deque under fMutex. While Run
 * prints, fPrinting marks the front job as busy, so Add never inserts before it and Take refuses
 * it; the print itself runs with the lock released on a copy. After a failure the job stays first
 * and fRetryAt moves back by a delay that doubles per consecutive failure, capped at LastRetryMs.
 * A success or an emptied queue resets that state.
 */
#include "prints/queue/PrintQueue.h"

#include "core/Errors.h"
#include "core/Log.h"
#include "prints/queue/PrintJobFile.h"
#include "prints/queue/PrinterNotReady.h"

#include <QDir>
#include <QFile>
#include <QThread>

TPrintQueue::TPrintQueue(QString aPrinter, TContext aContext)
    : fPrinter(std::move(aPrinter)), fContext(std::move(aContext)) {
    // The thread starts at once and loops in Run until the destructor sets fStop.
    fThread = QThread::create([this] { Run(); });
    fThread->setObjectName(QStringLiteral("print queue"));
    fThread->start();
}

TPrintQueue::~TPrintQueue() {
    {
        const std::lock_guard lock(fMutex);
        // fStop is set under the lock so Run cannot miss it between its check and its wait.
        fStop = true;
    }
    fWake.notify_all();
    // Run checks fStop only at the top of its loop, so this blocks until a print in progress has
    // finished.
    fThread->wait();
    delete fThread;
}

QString TPrintQueue::JobFile(const QString& aFolder, const QString& aId) {
    return QDir(aFolder).filePath(aId + QStringLiteral(".job"));
}

void TPrintQueue::Wake() {
    fWake.notify_all();
}

void TPrintQueue::Add(std::unique_ptr<TPrintJob> aJob, bool aWake) {
    {
        const std::lock_guard lock(fMutex);
        // Jobs moved here from another printer keep their place by creation.
        auto at = fJobs.end();
        // Walks back from the end past every job with a larger id: with ids a, c, e a new d lands
        // between c and e. While printing, the front job is never passed, so Run's pop_front still
        // removes the printed job.
        while (at != fJobs.begin() && (*(at - 1))->Id > aJob->Id &&
               !(fPrinting && at - 1 == fJobs.begin()))
            --at;
        fJobs.insert(at, std::move(aJob));
    }
    if (aWake)
        fWake.notify_all();
    if (fContext.Changed)
        fContext.Changed();
}

std::unique_ptr<TPrintJob> TPrintQueue::Take(const QString& aId) {
    std::unique_ptr<TPrintJob> job;
    {
        const std::lock_guard lock(fMutex);
        for (auto at = fJobs.begin(); at != fJobs.end(); ++at) {
            if ((*at)->Id != aId)
                continue;
            // The front job is printed from a copy; removing it here would make Run pop the wrong
            // job afterwards.
            if (fPrinting && at == fJobs.begin())
                return nullptr;
            job = std::move(*at);
            fJobs.erase(at);
            // An emptied queue drops the failure state, so Problem reports nothing and the next
            // job added is tried at once.
            if (fJobs.empty()) {
                fFailures = 0;
                fProblem.clear();
                fRetryAt = std::chrono::steady_clock::now();
            }
            break;
        }
    }
    if (job && fContext.Changed)
        fContext.Changed();
    return job;
}

void TPrintQueue::RetryNow() {
    {
        const std::lock_guard lock(fMutex);
        fRetryAt = std::chrono::steady_clock::now();
    }
    fWake.notify_all();
}

std::vector<TPrintQueue::TJobState> TPrintQueue::Jobs() const {
    const std::lock_guard lock(fMutex);
    std::vector<TJobState> jobs;
    for (const auto& job : fJobs)
        jobs.push_back({job->Id, job->JobName, job->CreatedMs, job->Attempts, job->LastError,
                        fPrinting && job == fJobs.front()});
    return jobs;
}

QString TPrintQueue::Problem() const {
    const std::lock_guard lock(fMutex);
    return fProblem;
}

bool TPrintQueue::Settled() const {
    const std::lock_guard lock(fMutex);
    return fJobs.empty() || (!fPrinting && fFailures > 0);
}

void TPrintQueue::Run() {
    std::unique_lock lock(fMutex);
    for (;;) {
        if (fStop)
            return;
        if (fJobs.empty()) {
            // A job handed over without a wake (the user-interface thread busy) is found
            // within a tenth of a second all the same.
            fWake.wait_for(lock, std::chrono::milliseconds(100));
            continue;
        }
        if (std::chrono::steady_clock::now() < fRetryAt) {
            // RetryNow and Take move fRetryAt and notify; the loop then checks the time again.
            fWake.wait_until(lock, fRetryAt);
            continue;
        }
        // The front job stays in the queue while it prints: it cannot be taken meanwhile.
        const TPrintJob job = *fJobs.front();
        fPrinting = true;
        lock.unlock();
        if (fContext.Changed)
            fContext.Changed();
        try {
            // On disk before any attempt: what may have reached the printer is never lost.
            if (job.File)
                job.File->Write(job);
        } catch (const std::exception& error) {
            Log(ErrorMessage(error));
        }
        bool failed = true;
        bool notReady = false;
        QString message;
        try {
            fContext.Print(job, fDots);
            failed = false;
        } catch (const PrinterNotReady& error) {
            notReady = true;
            message = ErrorMessage(error);
        } catch (const std::exception& error) {
            message = ErrorMessage(error);
        } catch (...) {
            message = QStringLiteral("Neznámá chyba tisku");
        }
        bool firstFailure = false;
        lock.lock();
        fPrinting = false;
        if (!failed) {
            // The front is still the printed job, since fPrinting kept Add from inserting before
            // it and Take from removing it.
            fJobs.pop_front();
            if (job.File)
                job.File->Remove();
            fFailures = 0;
            fProblem.clear();
            fRetryAt = std::chrono::steady_clock::now();
        } else {
            TPrintJob& front = *fJobs.front();
            ++front.Attempts;
            front.LastError = message;
            firstFailure = fFailures == 0;
            // FirstRetryMs is shifted left by the earlier failures and capped: with 2000 and 60000
            // the waits are 2, 4, 8, 16, 32, 60, 60 seconds. The shift is bounded at 20, which
            // keeps the 64-bit value far from overflow.
            const qint64 delay = std::min<qint64>(
                qint64(fContext.FirstRetryMs) << std::min(fFailures, 20), fContext.LastRetryMs);
            ++fFailures;
            fProblem = message;
            fRetryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        }
        lock.unlock();
        // Logging and callbacks run with the lock released, so they may call Jobs, Problem or Take
        // without blocking on fMutex.
        if (failed) {
            Log(QStringLiteral(
                    "Tisk dokumentu %1 na tiskárnu %2 se nezdařil, zůstává ve frontě: %3")
                    .arg(job.JobName, fPrinter, message));
            // Failed is called only for the first failure of a run, not again on every retry.
            if (firstFailure && fContext.Failed)
                fContext.Failed(job, message, notReady);
        }
        if (fContext.Changed)
            fContext.Changed();
        lock.lock();
    }
}
