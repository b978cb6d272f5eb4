#pragma once

#include <QHash>
#include <QString>

// One line on the server's standard error: time and text. Never given secrets.
void ServerLog(const QString& text);

// What a peer sent, fit for a log line or an answer: control and other invisible characters
// escaped, and no more than aMaxChars characters of it, the cut marked with its full length.
QString LogSafe(QStringView text, int aMaxChars = 40);

// Refusals are logged at most a few lines per second and peer address; the rest are
// counted and the count is logged with the peer's next line that gets through.
class RefusalLog {
public:
    static constexpr int kLinesPerSecond = 5;

    void log(const QString& peer, const QString& text);

private:
    struct Window {
        qint64 second = 0;
        int lines = 0;
        int dropped = 0;
    };
    QHash<QString, Window> fWindows;
};

// The one of the process; used on the event loop only.
RefusalLog& ProcessRefusalLog();
