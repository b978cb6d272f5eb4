#pragma once

#include "prints/report/PreparedDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TPrintJobFile;

// What a print module hands over: the laid-out document, where it goes and how.
struct TPrintRequest {
    TPrintRequest() = default;
    TPrintRequest(TPreparedDocument aDocument, QString aPrinter, QString aJobName,
                  bool aAskStatus = false, QString aNotReadyText = {}, bool aOpenDrawer = false)
        : Document(std::move(aDocument)), Printer(std::move(aPrinter)),
          JobName(std::move(aJobName)), AskStatus(aAskStatus),
          NotReadyText(std::move(aNotReadyText)), OpenDrawer(aOpenDrawer) {}

    TPreparedDocument Document; // empty for a job that only opens the cash drawer
    QString Printer;
    QString JobName;
    // Ask the printer whether it is ready before sending (kitchen and bar tickets).
    bool AskStatus = false;
    // The text shown when the printer is not ready; the printer's own error otherwise.
    QString NotReadyText;
    // Open the cash drawer on the printer's drawer port after the document.
    bool OpenDrawer = false;
};

// A request waiting in a printer's queue. The id orders the jobs (creation time, then a
// counter) and names the job's file in the queue folder.
struct TPrintJob : TPrintRequest {
    QString Id;
    qint64 CreatedMs = 0; // milliseconds since the epoch, UTC
    int Attempts = 0;
    QString LastError;
    std::shared_ptr<TPrintJobFile> File; // not part of what is stored
};

// The job as stored in the queue folder; ReadPrintJob throws ReportError for content that
// is not a job of this format.
QByteArray WritePrintJob(const TPrintJob& aJob);
TPrintJob ReadPrintJob(const QByteArray& aContent);

// A new job id: the time and a counter of this process, later ids sorting after earlier ones.
QString NewPrintJobId();
// After jobs were read back: new ids keep sorting after them.
void NotePrintJobId(const QString& aId);
