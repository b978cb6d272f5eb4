/*
 * Reads a printer's state from the local CUPS scheduler over IPP and maps it to ps status bits.
 * ReadPrinterStatus answers file printers and invalid queue names without a request and refuses a
 * scheduler that is not local. It then asks for the state, the state reasons and the accepting
 * flag. PrinterStatusFromCups ORs together the bits for the state, the accepting flag and each
 * reason, which ReasonBits looks up in kReasons.
 */
#include "prints/report/PrinterStatus.h"

#include "prints/report/ReportError.h"
#include "prints/report/ReportPrinter.h"

#include <cups/cups.h>
#include <memory>

namespace {

struct TReasonBits {
    const char* keyword;
    int bits;
};

// Reasons that stop printing carry the error bit; warnings never do.
constexpr TReasonBits kReasons[] = {
    {"offline", psOffline | psError},
    {"paused", psPaused | psError},
    {"shutdown", psNotAvailable | psError},
    {"media-empty", psPaperOut | psError},
    {"media-needed", psPaperOut | psError},
    {"media-jam", psPaperJam | psError},
    {"door-open", psDoorOpen | psError},
    {"cover-open", psDoorOpen | psError},
    {"interlock-open", psDoorOpen | psError},
    {"output-area-full", psOutputBinFull | psError},
    {"toner-empty", psNoToner | psError},
    {"marker-supply-empty", psNoToner | psError},
    {"toner-low", psTonerLow},
    {"marker-supply-low", psTonerLow},
};

// A trailing "-error", "-warning" or "-report" is cut off before the lookup, and only "-warning"
// clears the error bit. "media-empty-warning" gives psPaperOut alone, while "media-empty-error"
// keeps psError. Keywords are compared exactly, and unknown ones give 0.
int ReasonBits(QString reason) {
    bool warning = false;
    for (const QLatin1StringView suffix :
         {QLatin1StringView("-error"), QLatin1StringView("-warning"), QLatin1StringView("-report")})
        if (reason.endsWith(suffix)) {
            warning = suffix == QLatin1StringView("-warning");
            reason.chop(suffix.size());
        }
    for (const TReasonBits& known : kReasons)
        if (reason == QLatin1StringView(known.keyword))
            return warning ? known.bits & ~psError : known.bits;
    return 0;
}

// The scheduler is asked only on this computer: a domain socket or loopback.
bool IsLocalServer(const QString& server) {
    // A path starting with '/' is a domain socket.
    if (server.startsWith(u'/'))
        return true;
    QString host = server;
    if (host.startsWith(u'[')) {
        host = host.mid(1, host.indexOf(u']') - 1);
    } else if (host.count(u':') == 1) {
        host = host.left(host.indexOf(u':'));
    }
    return host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0 ||
           host.startsWith(QLatin1StringView("127.")) || host == QLatin1StringView("::1");
}

bool IsValidQueueName(const QString& name) {
    // The name goes into the "/printers/%s" URI path, so it must be 1 to 127 characters with no
    // control character, space, '/', '\\', '#', '?' or DEL.
    if (name.isEmpty() || name.size() > 127)
        return false;
    for (const QChar c : name)
        if (c.unicode() <= 0x20 || c == u'/' || c == u'\\' || c == u'#' || c == u'?' ||
            c == u'\x7F')
            return false;
    return true;
}

// Deleters for unique_ptr, so that the connection and the response are freed on every return and
// throw.
struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

} // namespace

int PrinterStatusFromCups(int printerState, const QStringList& reasons, bool acceptingJobs) {
    int status = 0;
    // A processing printer is printing, a stopped one counts as paused with an error, and a
    // printer refusing jobs as unavailable with an error.
    if (printerState == IPP_PSTATE_PROCESSING)
        status |= psPrinting;
    if (printerState == IPP_PSTATE_STOPPED)
        status |= psPaused | psError;
    if (!acceptingJobs)
        status |= psNotAvailable | psError;
    for (const QString& reason : reasons)
        status |= ReasonBits(reason);
    return status;
}

int ReadPrinterStatus(const QString& printerName) {
    // A file printer always reports 0, and a malformed queue name reports unavailable instead of
    // throwing.
    if (IsFilePrinter(printerName))
        return 0;
    if (!IsValidQueueName(printerName))
        return psNotAvailable | psError;
    const QString server = QString::fromUtf8(cupsServer());
    if (!IsLocalServer(server))
        throw ReportError(QStringLiteral("Tiskový server %1 není na tomto počítači").arg(server));

    // Unspecified address family, encryption only if requested, blocking, and a 5000 ms timeout.
    std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr,
                                                         AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                                         5000, nullptr));
    if (!http)
        throw ReportError(QStringLiteral("Tiskový server CUPS neodpovídá"));

    char uri[HTTP_MAX_URI];
    // The URI always names localhost and the IPP port, which the server check above permits.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printerName.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wanted);
    // cupsDoRequest frees the request.
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    const ipp_status_t result = cupsLastError();
    // An unknown queue is reported as unavailable, not thrown. Any status above
    // IPP_STATUS_OK_CONFLICTING is an error.
    if (result == IPP_STATUS_ERROR_NOT_FOUND)
        return psNotAvailable | psError;
    if (!response || result > IPP_STATUS_OK_CONFLICTING)
        throw ReportError(QStringLiteral("Stav tiskárny \"%1\" nelze zjistit: %2")
                              .arg(printerName, QString::fromUtf8(cupsLastErrorString())));

    ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    QStringList reasons;
    if (ipp_attribute_t* attribute =
            ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(attribute); ++i)
            reasons << QString::fromUtf8(ippGetString(attribute, i, nullptr));
    // A missing state counts as idle and a missing accepting flag as accepting.
    return PrinterStatusFromCups(state ? ippGetInteger(state, 0) : IPP_PSTATE_IDLE, reasons,
                                 !accepting || ippGetBoolean(accepting, 0));
}
