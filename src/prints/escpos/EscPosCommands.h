#pragma once

#include "prints/report/PreparedDocument.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The bytes of the few commands a receipt printer needs.
namespace EscPos {

QByteArray Initialize(); // ESC @
// The image as black and white raster bands (GS v 0), rows of whole bytes.
QByteArray Raster(const QImage& aImage);
QByteArray Cut();                  // GS V: feed to the cutter and cut
QByteArray OpenDrawer();           // ESC p on drawer pin 2
QByteArray StatusQuery(int aKind); // DLE EOT n: 1 printer, 2 offline, 4 paper

// The document painted at the printer's width in dots, white paper, black ink.
QImage RenderForDots(const TPreparedDocument& aDocument, int aDots);

// The answers to DLE EOT 1, 2 and 4 read as one status.
struct TStatus {
    bool Offline = false;
    bool CoverOpen = false;
    bool PaperEnd = false;
    bool Error = false;
    bool Ready() const { return !Offline && !CoverOpen && !PaperEnd && !Error; }
    QString Text() const; // what stops the printer, in words; empty when ready
};
TStatus ParseStatus(quint8 aPrinter, quint8 aOffline, quint8 aPaper);

} // namespace EscPos
