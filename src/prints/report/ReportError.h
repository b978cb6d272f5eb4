#pragma once

#include "core/Errors.h"

// A design that cannot be read, prepared or printed.
class ReportError : public TavernicaError {
public:
    using TavernicaError::TavernicaError;
    QString className() const override { return QStringLiteral("EReportError"); }
};
