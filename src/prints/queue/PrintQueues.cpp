/*
 * Owns one TPrintQueue per printer name, created on first use, and routes requests to them. Add
 * gives each job an id, a creation time and a file, passes a copy to the writer thread and the job
 * to its printer's queue. WriteJobs stores files unsynced and batches the syncs, while a queue
 * stores the file itself if it reaches the job first. Load rebuilds queues from the folder, Take,
 * Drop and Move act on waiting jobs, and PrintJob is the print callback every queue runs. fMutex
 * guards queues and set-aside files, fObserverMutex the observers, fWriteMutex the write backlog.
 */
#include "prints/queue/PrintQueues.h"

#include "core/Errors.h"
#include "core/Log.h"
#include "core/OwnerOnly.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/escpos/EscPosPrinter.h"
#include "prints/queue/PrintJobFile.h"
#include "prints/queue/PrinterNotReady.h"
#include "prints/report/PrinterStatus.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <utility>

namespace {

// Set by InstallPrintQueues; the destructor clears it only while it still points at that object.
std::atomic<TPrintQueues*> gInstalled{nullptr};

QString ProblemText(const TPrintJob& aJob, const QString& aError, bool aNotReady) {
    // The job's own not-ready text replaces the error only when the printer reported not ready;
    // the carriage return separates the headline from the details line.
    const QString what = aNotReady && !aJob.NotReadyText.isEmpty() ? aJob.NotReadyText : aError;
    const QString created = QDateTime::fromMSecsSinceEpoch(aJob.CreatedMs)
                                .toLocalTime()
                                .toString(QStringLiteral("HH:mm:ss"));
    return what + QChar(13) +
           QStringLiteral("Tiskárna: %1, dokument: %2 (%3) čeká ve frontě")
               .arg(aJob.Printer, aJob.JobName, created);
}

} // namespace

TPrintQueues::TPrintQueues(TPrintQueueOptions aOptions) : fOptions(std::move(aOptions)) {
    // Without a reader given, system printers are asked through ReadPrinterStatus.
    if (!fOptions.StatusReader)
        fOptions.StatusReader = ReadPrinterStatus;
    // A folder that cannot be made owner-only is cleared, so every later job gets an empty path
    // and stays in memory.
    if (!fOptions.Folder.isEmpty() && !OwnerOnlyFolder(fOptions.Folder)) {
        Log(QStringLiteral("Složku tiskové fronty %1 nelze vytvořit, fronta zůstane jen v paměti")
                .arg(fOptions.Folder));
        fOptions.Folder.clear();
    }
    // This QObject belongs to the constructing thread; Add compares threads with it to decide
    // whether to post the wake.
    fWakeContext = std::make_unique<QObject>();
    fWriter = QThread::create([this] { WriteJobs(); });
    fWriter->setObjectName(QStringLiteral("print queue files"));
    fWriter->start();
}

void TPrintQueues::WriteJobs() {
    // Files are written at once and forced to the disk together when the handing over has
    // calmed down (or after a while at the latest): a sync stalls other writers of the disk,
    // the waiter's next tap among them.
    using Clock = std::chrono::steady_clock;
    // kQuiet syncs once no write came for 300 ms; kLatest syncs no later than 2 s after the first
    // unsynced write, even while writes keep coming.
    constexpr auto kQuiet = std::chrono::milliseconds(300);
    constexpr auto kLatest = std::chrono::seconds(2);
    QStringList unsynced;
    Clock::time_point firstUnsynced;
    Clock::time_point lastWrite;
    std::unique_lock lock(fWriteMutex);
    for (;;) {
        if (fToWrite.empty()) {
            if (unsynced.isEmpty()) {
                if (fWriterStop)
                    return;
                fWriteWake.wait_for(lock, std::chrono::milliseconds(100)); // as the queues do
                continue;
            }
            // With a first write at 0 ms and the last at 1900 ms, due is min(2200, 2000) = 2000
            // ms.
            const Clock::time_point due = std::min(lastWrite + kQuiet, firstUnsynced + kLatest);
            // On stop a pending sync is done at once instead of waiting for due.
            if (!fWriterStop && Clock::now() < due) {
                fWriteWake.wait_until(lock, due);
                continue;
            }
        }
        // A batch is synced when nothing waits to be written or once the 2 s limit has passed;
        // otherwise writing goes first.
        if (!unsynced.isEmpty() && (fToWrite.empty() || Clock::now() >= firstUnsynced + kLatest)) {
            const QStringList paths = std::exchange(unsynced, {});
            lock.unlock();
            SyncFiles(paths);
            lock.lock();
            continue;
        }
        const TPrintJob job = std::move(fToWrite.front());
        fToWrite.pop_front();
        lock.unlock();
        bool written = false;
        try {
            // No sync here; the path joins unsynced and is forced to disk with the batch.
            job.File->Write(job, false);
            written = true;
        } catch (const std::exception& error) {
            // The job still waits for its printer in memory.
            Log(ErrorMessage(error));
        }
        lock.lock();
        if (written) {
            // firstUnsynced is set only by the first path of a batch, so kLatest counts from it.
            if (unsynced.isEmpty())
                firstUnsynced = Clock::now();
            lastWrite = Clock::now();
            unsynced << job.File->Path();
        }
    }
}

TPrintQueues::~TPrintQueues() {
    TPrintQueues* self = this;
    gInstalled.compare_exchange_strong(self, nullptr);
    std::map<QString, std::unique_ptr<TPrintQueue>> queues;
    {
        const std::lock_guard lock(fMutex);
        queues.swap(fQueues);
    }
    // Each queue's destructor waits for its print in progress; the Changed call it may make needs
    // only fObserverMutex.
    queues.clear(); // joins the threads outside the lock: a finishing job may notify
    {
        const std::lock_guard lock(fWriteMutex);
        // The writer is stopped after the queues, and WriteJobs returns only once fToWrite is
        // empty and its batch synced.
        fWriterStop = true;
    }
    fWriteWake.notify_all();
    fWriter->wait(); // what still waits is on disk before the queues are gone
    delete fWriter;
}

void TPrintQueues::SetObserver(std::function<void()> aChanged) {
    const std::lock_guard lock(fObserverMutex);
    fChanged = std::move(aChanged);
}

void TPrintQueues::SetProblemObserver(std::function<void(const TPrintProblem&)> aProblem) {
    const std::lock_guard lock(fObserverMutex);
    fProblem = std::move(aProblem);
}

void TPrintQueues::Notify() const {
    // The observer is copied and called outside the lock, so a slow observer does not block other
    // threads notifying or setting observers.
    std::function<void()> changed;
    {
        const std::lock_guard lock(fObserverMutex);
        changed = fChanged;
    }
    if (changed)
        changed();
}

TPrintQueue& TPrintQueues::QueueOf(const QString& aPrinter) {
    const std::lock_guard lock(fMutex);
    // operator[] inserts an empty entry for a new printer, filled below while fMutex is still
    // held, so two threads never create two queues for one printer.
    auto& queue = fQueues[aPrinter];
    if (!queue) {
        TPrintQueue::TContext context;
        context.Print = [this](const TPrintJob& aJob, int aDots) { PrintJob(aJob, aDots); };
        context.Changed = [this] { Notify(); };
        // Runs on the queue's thread; the observer is copied under fObserverMutex and called
        // outside it.
        context.Failed = [this](const TPrintJob& aJob, const QString& aError, bool aNotReady) {
            std::function<void(const TPrintProblem&)> problem;
            {
                const std::lock_guard observerLock(fObserverMutex);
                problem = fProblem;
            }
            if (problem)
                problem(
                    {aJob.Printer, aJob.JobName, ProblemText(aJob, aError, aNotReady), aJob.Id});
        };
        context.FirstRetryMs = fOptions.FirstRetryMs;
        context.LastRetryMs = fOptions.LastRetryMs;
        queue = std::make_unique<TPrintQueue>(aPrinter, std::move(context));
        // Read here, on the thread that hands the job over (workers read no settings), once:
        // a changed width applies from the next start.
        if (IsEscPosPrinter(aPrinter))
            queue->SetDots(EscPosDots(aPrinter));
    }
    return *queue;
}

void TPrintQueues::PrintJob(const TPrintJob& aJob, int aDots) const {
    // ESC/POS printers get every job, empty documents included, together with the drawer flag.
    if (IsEscPosPrinter(aJob.Printer)) {
        PrintOnEscPos(aJob.Document, aJob.Printer, aDots, aJob.OpenDrawer, fOptions.TimeoutMs);
        return;
    }
    if (aJob.Document.IsEmpty())
        return; // a cash drawer on a printer without one: nothing to do
    if (aJob.AskStatus) {
        // Only the psError bit decides, and the whole status word goes into the message;
        // PrinterNotReady makes the queue pass notReady so NotReadyText is used.
        const int status = fOptions.StatusReader(aJob.Printer);
        if (status & psError)
            throw PrinterNotReady(QStringLiteral("Tiskárna \"%1\" není připravena, její stav je %2")
                                      .arg(aJob.Printer)
                                      .arg(status));
    }
    PrintPreparedDocument(aJob.Document, aJob.Printer, aJob.JobName);
}

int TPrintQueues::Load() {
    if (fOptions.Folder.isEmpty())
        return 0;
    const QDir folder(fOptions.Folder);
    // A write cut short leaves its half beside the job it would have replaced.
    for (const QString& name : folder.entryList({QStringLiteral("*.job.tmp")}, QDir::Files))
        QFile::remove(folder.filePath(name));
    int loaded = 0;
    // The names sort by creation, so each queue gets its jobs in order.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw ReportError(file.errorString());
            auto job = std::make_unique<TPrintJob>(ReadPrintJob(file.readAll()));
            file.close();
            // The name must match the id inside, so the path equals JobFile(folder, Id) and the
            // name order used above is the id order.
            if (name != job->Id + QStringLiteral(".job"))
                throw ReportError(QStringLiteral("jméno souboru neodpovídá dokumentu"));
            // Later ids from NewPrintJobId sort after this one.
            NotePrintJobId(job->Id);
            // Marked written: the queue thread's Write skips it and Remove deletes it.
            job->File = std::make_shared<TPrintJobFile>(file.fileName(), true);
            TPrintQueue& queue = QueueOf(job->Printer);
            queue.Add(std::move(job));
            ++loaded;
        } catch (const std::exception& error) {
            file.close();
            // An older .bad of the same name is removed first, as QFile::rename does not
            // overwrite.
            const QString bad = file.fileName() + QStringLiteral(".bad");
            QFile::remove(bad);
            QFile::rename(file.fileName(), bad);
            Log(QStringLiteral("Soubor tiskové fronty %1 nelze načíst (%2), odložen jako %3")
                    .arg(name, ErrorMessage(error), bad));
            const std::lock_guard lock(fMutex);
            fSetAside << bad;
        }
    }
    // Observers are told once for the whole folder, also when nothing was loaded.
    Notify();
    if (loaded > 0)
        Log(QStringLiteral("Tisková fronta: %1 dokumentů čeká na tisk").arg(loaded));
    return loaded;
}

QStringList TPrintQueues::SetAside() const {
    const std::lock_guard lock(fMutex);
    return fSetAside;
}

void TPrintQueues::ForgetSetAside() {
    {
        const std::lock_guard lock(fMutex);
        fSetAside.clear();
    }
    Notify();
}

void TPrintQueues::WakeAll() {
    // The writer is woken too, so a job pushed without a wake is stored promptly.
    fWriteWake.notify_all();
    const std::lock_guard lock(fMutex);
    for (const auto& [printer, queue] : fQueues)
        queue->Wake();
}

QString NoPrinterText(const QString& aJobName) {
    return QStringLiteral("Tiskárna není nastavena") + QChar(13) +
           QStringLiteral("Dokument %1 se nevytiskl. Tiskárnu nastaví vedoucí v nastavení tisku.")
               .arg(aJobName);
}

QString TPrintQueues::Add(TPrintRequest aRequest) {
    // A request with no printer is never queued or written; the problem observer gets NoPrinter
    // set and an empty job id.
    if (aRequest.Printer.isEmpty()) {
        Log(QStringLiteral("Tiskárna není nastavena, dokument %1 se nevytiskl")
                .arg(aRequest.JobName));
        std::function<void(const TPrintProblem&)> problem;
        {
            const std::lock_guard lock(fObserverMutex);
            problem = fProblem;
        }
        if (problem)
            problem(
                {QString(), aRequest.JobName, NoPrinterText(aRequest.JobName), QString(), true});
        return QString();
    }
    auto job = std::make_unique<TPrintJob>();
    // Copies only the request part; Id, CreatedMs and File are set below and Attempts starts at
    // zero.
    static_cast<TPrintRequest&>(*job) = std::move(aRequest);
    job->Id = NewPrintJobId();
    job->CreatedMs = QDateTime::currentMSecsSinceEpoch();
    // An empty path makes Write and Rewrite do nothing and Remove only mark the job removed.
    job->File = std::make_shared<TPrintJobFile>(
        fOptions.Folder.isEmpty() ? QString() : TPrintQueue::JobFile(fOptions.Folder, job->Id));
    if (!fOptions.Folder.isEmpty()) {
        const std::lock_guard lock(fWriteMutex);
        // The writer gets a copy made before the job moves into the queue; both share one
        // TPrintJobFile, so whichever thread comes first writes it.
        fToWrite.push_back(*job);
    }
    const QString id = job->Id;
    // True only on the application's main thread when it also created fWakeContext; there the
    // wakes are posted to run after the current action.
    const bool later = QThread::currentThread() == fWakeContext->thread() &&
                       QCoreApplication::instance() &&
                       QThread::currentThread() == QCoreApplication::instance()->thread();
    QueueOf(job->Printer).Add(std::move(job), !later);
    if (!later) {
        fWriteWake.notify_all();
    } else if (!std::exchange(fWakePosted, true)) {
        QMetaObject::invokeMethod(
            fWakeContext.get(),
            [this] {
                // Reset before waking, so an Add made from here on posts a new wake.
                fWakePosted = false;
                WakeAll();
            },
            Qt::QueuedConnection);
    }
    return id;
}

std::vector<TPrintQueues::TPrinterState> TPrintQueues::State() const {
    const std::lock_guard lock(fMutex);
    std::vector<TPrinterState> state;
    for (const auto& [printer, queue] : fQueues) {
        TPrinterState printerState{printer, queue->Problem(), queue->Jobs()};
        if (!printerState.Jobs.empty())
            state.push_back(std::move(printerState));
    }
    return state;
}

int TPrintQueues::Waiting() const {
    int waiting = 0;
    // Counts through State, so the job being printed is included.
    for (const TPrinterState& printer : State())
        waiting += int(printer.Jobs.size());
    return waiting;
}

void TPrintQueues::RetryNow(const QString& aPrinter) {
    const std::lock_guard lock(fMutex);
    // An empty name retries every printer.
    for (const auto& [printer, queue] : fQueues)
        if (aPrinter.isEmpty() || printer == aPrinter)
            queue->RetryNow();
}

std::unique_ptr<TPrintJob> TPrintQueues::Take(const QString& aId) {
    // Queues live as long as this object; taking outside the lock lets observers read State.
    std::vector<TPrintQueue*> queues;
    {
        const std::lock_guard lock(fMutex);
        for (const auto& [printer, queue] : fQueues)
            queues.push_back(queue.get());
    }
    // A queue printing the job returns nullptr, so a job being printed is not found here either.
    for (TPrintQueue* queue : queues)
        if (auto job = queue->Take(aId))
            return job;
    return nullptr;
}

bool TPrintQueues::Drop(const QString& aId) {
    const auto job = Take(aId);
    if (!job)
        return false;
    // Remove deletes a written file and marks it removed, so a write still pending on the writer
    // thread does nothing.
    job->File->Remove();
    Log(QStringLiteral("Dokument %1 (%2) byl odebrán z tiskové fronty tiskárny %3")
            .arg(job->JobName, aId, job->Printer));
    return true;
}

bool TPrintQueues::Move(const QString& aId, const QString& aPrinter) {
    if (aPrinter.isEmpty())
        return false;
    auto job = Take(aId);
    if (!job)
        return false;
    const QString from = job->Printer;
    job->Printer = aPrinter;
    job->Attempts = 0;
    job->LastError.clear();
    try {
        // The file then names the new printer, so a restart loads the job into that printer's
        // queue.
        job->File->Rewrite(*job);
    } catch (const std::exception& error) {
        // The file still names the old printer: the job goes back where it was.
        Log(ErrorMessage(error));
        job->Printer = from;
        // Add places it by id, so it returns to its spot by creation.
        QueueOf(from).Add(std::move(job));
        return false;
    }
    Log(QStringLiteral("Dokument %1 přesunut z tiskárny %2 na %3")
            .arg(job->JobName, from, aPrinter));
    QueueOf(aPrinter).Add(std::move(job));
    return true;
}

bool TPrintQueues::WaitSettled(int aTimeoutMs) const {
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + aTimeoutMs;
    for (;;) {
        // No event loop runs while this polls, so the wake that Add posted is delivered here;
        // otherwise those queues would wait for their 100 ms poll.
        if (QThread::currentThread() == fWakeContext->thread())
            QCoreApplication::sendPostedEvents(fWakeContext.get());
        bool settled = true;
        {
            const std::lock_guard lock(fMutex);
            for (const auto& [printer, queue] : fQueues)
                settled = settled && queue->Settled();
        }
        if (settled)
            return true;
        if (QDateTime::currentMSecsSinceEpoch() >= end)
            return false;
        QThread::msleep(2);
    }
}

void InstallPrintQueues(TPrintQueues* aQueues) {
    gInstalled = aQueues;
}

TPrintQueues* InstalledPrintQueues() {
    return gInstalled;
}

bool SubmitToPrintQueue(TPrintRequest aRequest) {
    // Read once, so the pointer checked is the pointer used.
    TPrintQueues* queues = gInstalled;
    if (!queues)
        return false;
    queues->Add(std::move(aRequest));
    return true;
}
