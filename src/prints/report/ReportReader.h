#pragma once

#include "prints/report/ReportDesign.h"

#include <QByteArray>
#include <QString>

// Reads the .fr3 subset of Fr3Subset.md. Elements and attributes outside the
// subset are skipped; text that is not a well-formed design throws ReportError
// with a one-line reason.
TReportDesign ReadReportDesign(const QByteArray& content);

// As above from a file; throws ReportError also when the file cannot be opened.
TReportDesign ReadReportDesignFile(const QString& fileName);
