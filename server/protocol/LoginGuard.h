#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <utility>

// Wrong user codes (and chips) per device and user: after a few in a row, that device's
// logins for that user are refused for a while, each further wrong code doubling the wait up
// to a cap. A right code clears the count. Kept in memory, on the event loop only.
class LoginGuard {
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr int kMaxDelayFactor = 30; // 30 s doubles up to 15 min

    explicit LoginGuard(int aBaseDelayMs = 30000);

    // Milliseconds until the device may try that user again; 0 when it may now.
    qint64 waitMs(const QString& deviceId, int userId) const;
    // Records a wrong code; the wait it starts (0 while attempts remain).
    qint64 failed(const QString& deviceId, int userId);
    void succeeded(const QString& deviceId, int userId);

    void setBaseDelayMs(int aBaseDelayMs) { fBaseDelayMs = aBaseDelayMs; }

private:
    struct Entry {
        int failures = 0;
        qint64 lockedUntil = 0; // fClock time
    };
    using Key = std::pair<QString, int>;

    qint64 fBaseDelayMs;
    QElapsedTimer fClock;
    QHash<Key, Entry> fEntries;
};

// The one of the process.
LoginGuard& ProcessLoginGuard();
