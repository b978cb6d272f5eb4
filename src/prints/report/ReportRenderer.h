#pragma once

#include "prints/report/PreparedDocument.h"

#include <QImage>
#include <QString>

class QPainter;

// Paints a prepared page with the painter's coordinates in report units.
void PaintPreparedPage(QPainter& painter, const TPreparedPage& page);

// Fills the image white and paints the pages one below the other, scaled from report units.
void PaintPreparedPages(QImage& image, const TPreparedDocument& document, qreal scale);

// The pages one below the other on white, at the given resolution.
QImage RenderPreparedDocument(const TPreparedDocument& document, int dotsPerInch);

// Write the document as a PDF (a page per prepared page, each as large as the
// page) or a PNG; throw ReportError when the file cannot be written.
void WritePreparedPdf(const TPreparedDocument& document, const QString& fileName,
                      const QString& title);
void WritePreparedPng(const TPreparedDocument& document, const QString& fileName,
                      int dotsPerInch = 203);
