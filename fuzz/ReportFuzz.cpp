// A report template as the print modules load it.
#include "FuzzTarget.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportReader.h"

FUZZ_TARGET(report_design) {
    const QByteArray content(reinterpret_cast<const char*>(aData), qsizetype(aSize));
    try {
        ReadReportDesign(content);
    } catch (const ReportError& error) {
        // The one way the reader refuses a design, with a one-line reason.
        FUZZ_CHECK(!error.message().isEmpty() && !error.message().contains(u'\n') &&
                   !error.message().contains(u'\r'));
    }
    return 0;
}
