#pragma once

#include "prints/report/ReportDesign.h"

#include <QFont>

// The Qt font of a design font: pixel-sized in report units, unhinted so that
// measurements scale linearly to any printer.
QFont ToQFont(const TReportFont& font);
