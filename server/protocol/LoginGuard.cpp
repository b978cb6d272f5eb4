/*
 * Slows down repeated wrong login codes per device and user pair. From kFreeAttempts failures on,
 * each failure locks the pair for a delay that doubles up to a cap. A success forgets the pair,
 * and times are measured on fClock, started at construction.
 */
#include "protocol/LoginGuard.h"

#include <algorithm>

LoginGuard::LoginGuard(int aBaseDelayMs) : fBaseDelayMs(aBaseDelayMs) {
    fClock.start();
}

qint64 LoginGuard::waitMs(const QString& deviceId, int userId) const {
    const auto entry = fEntries.constFind(Key(deviceId, userId));
    if (entry == fEntries.cend())
        return 0;
    return std::max<qint64>(0, entry->lockedUntil - fClock.elapsed());
}

qint64 LoginGuard::failed(const QString& deviceId, int userId) {
    Entry& entry = fEntries[Key(deviceId, userId)];
    ++entry.failures;
    if (entry.failures < kFreeAttempts)
        return 0;
    // The doublings stop at 8 and the delay at kMaxDelayFactor times the base; at failure number
    // kFreeAttempts the lock is exactly the base delay.
    const int doublings = std::min(entry.failures - kFreeAttempts, 8);
    const qint64 delay =
        std::min(fBaseDelayMs << doublings, fBaseDelayMs * qint64{kMaxDelayFactor});
    entry.lockedUntil = fClock.elapsed() + delay;
    return delay;
}

void LoginGuard::succeeded(const QString& deviceId, int userId) {
    fEntries.remove(Key(deviceId, userId));
}

LoginGuard& ProcessLoginGuard() {
    static LoginGuard guard;
    return guard;
}
