#pragma once

#include "core/NumberText.h"
#include "prints/report/ReportDesign.h"

#include <QString>

// Layout helpers that fit a loaded design to the configured roll paper. They keep
// no state: every call reads PrintTicketWidth, PrintTicketMargin and
// PrintFontSize anew.

// The web name printed after "Zpracováno systémem " on receipts and tickets.
inline const QString kProductWebName = QStringLiteral("www.tavernicabar.cz");

// Millimetres to report units (the name is historical).
Extended PX2MM(Extended aMillimetres);

// Points added to every memo's font: half the PrintFontSize setting, halves to even.
int PrintFontStep();

// Paper of 60 mm or less: callers pick the narrow ("_Small") templates.
bool IsSmallPrint();

// Rescales the designs drawn for 80 mm paper to the configured width, margin and
// font step.
void UpdateResponsivityPrint(TReportDesign& aDesign);

// Sets up the single page "ReportPage" with the two-column styles; throws
// ReportError when the design has no such page.
void UpdatePrintReportFromLocalSetting(TReportDesign& aDesign);

// The text broken by measured width into lines (joined by carriage returns) that
// fit the memo, each prefixed by the indent, with a "+" as the fourth character.
QString TextWidth(const TReportMemo& aMemo, const QString& aText, const QString& aIndent);
