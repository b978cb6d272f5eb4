#include "prints/queue/PrintJobFile.h"

#include "core/Log.h"
#include "prints/queue/PrintJob.h"
#include "prints/report/ReportError.h"

#include <QFile>
#include <QSaveFile>

void TPrintJobFile::Store(const TPrintJob& aJob) {
    QSaveFile file(fPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(WritePrintJob(aJob)) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Dokument %1 nelze uložit do tiskové fronty: %2")
                              .arg(aJob.JobName, file.errorString()));
    fWritten = true;
}

void TPrintJobFile::Write(const TPrintJob& aJob) {
    const std::lock_guard lock(fMutex);
    if (!fPath.isEmpty() && !fWritten && !fRemoved)
        Store(aJob);
}

void TPrintJobFile::Rewrite(const TPrintJob& aJob) {
    const std::lock_guard lock(fMutex);
    if (!fPath.isEmpty() && !fRemoved)
        Store(aJob);
}

void TPrintJobFile::Remove() {
    const std::lock_guard lock(fMutex);
    fRemoved = true;
    if (fWritten && !QFile::remove(fPath) && QFile::exists(fPath))
        Log(QStringLiteral("Soubor tiskové fronty %1 nelze odstranit").arg(fPath));
}

bool TPrintJobFile::Written() const {
    const std::lock_guard lock(fMutex);
    return fWritten;
}
