#include "ServerLog.h"

#include <QByteArray>
#include <cstdio>
#include <ctime>

namespace {

// The local time as ISO text with milliseconds. QDateTime re-reads the time zone for every
// call, which costs more than the rest of a log line.
QByteArray LocalTimeText() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char text[40];
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, now.tv_nsec / 1000000);
    return QByteArray(text, length);
}

} // namespace

void ServerLog(const QString& text) {
    const QByteArray line = LocalTimeText() + ' ' + text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
