#pragma once

#include "prints/report/ReportDesign.h"

#include <QColor>
#include <QStringView>
#include <optional>

// Attribute values of the .fr3 format. Each gives nullopt for a value it does
// not read; the reader turns that into a reason.
namespace fr3 {

// A decimal number with either separator ("22,67718", "-2,685E-5"), finite and
// within the range a design can sensibly use.
std::optional<qreal> Number(QStringView text);
std::optional<int> Integer(QStringView text);
std::optional<bool> Boolean(QStringView text); // "True"/"False", any case

// A colour value 0x00BBGGRR, a negative system colour or a "cl" name. An
// invalid QColor stands for "none" (clNone, clDefault, unknown system colours).
std::optional<QColor> Color(QStringView text);

std::optional<TReportHAlign> HAlign(QStringView text);
std::optional<TReportVAlign> VAlign(QStringView text);
std::optional<TReportAlign> Align(QStringView text);
std::optional<TReportStretchMode> StretchMode(QStringView text);

// The band type of a band element name, nullopt for elements that are no band
// of the subset.
std::optional<TReportBandType> BandType(QStringView elementName);

} // namespace fr3
