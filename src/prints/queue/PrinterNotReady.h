#pragma once

#include "prints/report/ReportError.h"

// The printer answered that it cannot print now (offline, cover open, paper end): the
// document waits for it.
class PrinterNotReady : public ReportError {
public:
    using ReportError::ReportError;
};
