#pragma once

#include "prints/report/PreparedDocument.h"

#include <QString>

// Sends a document to a receipt printer as a raster at its width, cut after it, and
// optionally opens the cash drawer. A TCP printer is asked its status first (DLE EOT);
// a device file (a character device or a pipe, never a plain file) is only written. Throws
// PrinterNotReady when the printer reports a problem and ReportError when it cannot be reached or
// does not answer within aTimeoutMs. Blocks: it runs on a print queue's thread.
void PrintOnEscPos(const TPreparedDocument& aDocument, const QString& aPrinterName, int aDots,
                   bool aOpenDrawer, int aTimeoutMs);

// The bytes PrintOnEscPos sends for the document (without the status queries).
QByteArray EscPosDocument(const TPreparedDocument& aDocument, int aDots, bool aOpenDrawer);
