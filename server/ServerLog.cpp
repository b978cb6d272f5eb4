#include "ServerLog.h"

#include <QByteArray>
#include <algorithm>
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

QString LogSafe(QStringView text, int aMaxChars) {
    // Every request logs its device: plain printable ASCII, the usual case, goes as it is.
    if (text.size() <= aMaxChars && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\';
        }))
        return text.toString();
    QString out;
    const qsizetype shown = std::min<qsizetype>(text.size(), aMaxChars);
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\t')
            out += u"\\t";
        else if (c.isPrint() && !c.isSurrogate() && c.category() != QChar::Separator_Line &&
                 c.category() != QChar::Separator_Paragraph)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (shown < text.size())
        out += QStringLiteral("… (%1 znaků)").arg(text.size());
    return out;
}

void RefusalLog::log(const QString& peer, const QString& text) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Peers that went quiet are forgotten, so many addresses cannot grow the table for good.
    if (fWindows.size() > 4096)
        fWindows.removeIf([&](const auto& entry) { return entry.value().second < now.tv_sec; });
    Window& window = fWindows[peer];
    if (window.second != now.tv_sec) {
        window.second = now.tv_sec;
        window.lines = 0;
    }
    if (++window.lines > kLinesPerSecond) {
        ++window.dropped;
        return;
    }
    if (window.dropped > 0) {
        ServerLog(
            QStringLiteral("Z %1 nezapsáno dalších %2 odmítnutí").arg(peer).arg(window.dropped));
        window.dropped = 0;
    }
    ServerLog(text);
}

RefusalLog& ProcessRefusalLog() {
    static RefusalLog log;
    return log;
}
