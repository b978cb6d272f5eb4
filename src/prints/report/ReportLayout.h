#pragma once

#include "prints/report/PreparedDocument.h"
#include "prints/report/ReportDesign.h"
#include "prints/report/UserDataSet.h"

#include <functional>

// What the layout asks for while it fills the design.
struct TReportSources {
    std::function<QString(const QString& name)> Variable;
    std::function<TUserDataSet*(const QString& name)> DataSet; // nullptr: no rows
};

// Bounds that keep a runaway dataset or design from hanging the terminal.
constexpr int kMaxReportRows = 100000;
constexpr int kMaxReportPages = 1000;

// Lays the design out into pages: per page the page header, then the report
// title, the data bands with their headers and footers (in design order), the
// report summary and the page footer. An endless page is as long as its
// content; other pages break before a band that does not fit. Throws
// ReportError when a bound is exceeded.
TPreparedDocument LayoutReport(const TReportDesign& design, const TReportSources& sources);
