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

private:
    struct Entry {
        QString storedHash;
        QByteArray keyDigest;
    };

    QByteArray digest(QStringView key) const;

    const QByteArray fDigestKey; // random per process: the digests mean nothing elsewhere
    QMutex fMutex;
    QHash<QString, Entry> fEntries;
};

// The one cache of the process.
VerifiedKeys& ProcessVerifiedKeys();
