#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

// Every request carries its terminal's API key, and the stored hash is deliberately slow to
// check. This remembers, per login, a keyed digest of the last key that verified against
// that login's stored hash, so a terminal pays the slow check once. A key that does not
// verify is never remembered, and an entry counts only against the very hash it was checked
// with: a changed key makes it worthless.
class VerifiedKeys {
public:
    VerifiedKeys();

    // Whether the key matches the stored hash, as credentials::VerifySecret decides.
    bool verify(const QString& login, QStringView key, const QString& storedHash);
    // The fast half: true when this very key verified against this very hash before, false
    // when the slow check is still needed.
    bool remembered(const QString& login, QStringView key, const QString& storedHash) const;
    // The slow half, fit for any thread: checks and remembers a key that verifies. An empty
    // stored hash (an unknown login) costs the same time and never verifies.
    bool check(const QString& login, QStringView key, const QString& storedHash);

private:
    struct Entry {
        QString storedHash;
        QByteArray keyDigest;
    };

    QByteArray digest(QStringView key) const;

    const QByteArray fDigestKey; // random per process: the digests mean nothing elsewhere
    const QString fDecoyHash;    // of a random secret, for unknown logins
    mutable QMutex fMutex;
    QHash<QString, Entry> fEntries;
};

// The one cache of the process.
VerifiedKeys& ProcessVerifiedKeys();
