#pragma once

#include "prints/report/PreparedDocument.h"

#include <QString>

// Printer names that start with this write PDF files into the folder after it.
inline constexpr QStringView kFilePrinterPrefix = u"file:";

bool IsFilePrinter(const QString& printerName);

// Sends the document to the printer: a system (CUPS) printer of that name on
// paper as wide as the page and as long as its content, or a PDF file named
// after the job and the time in the folder of a "file:" printer. Returns the
// file written (empty for a system printer); throws ReportError when nothing
// could be printed.
QString PrintPreparedDocument(const TPreparedDocument& document, const QString& printerName,
                              const QString& jobName);

// The PDF file name a job gets in a folder: job name and time, made unique.
QString PrintFileName(const QString& folder, const QString& jobName);
