/*
 * Caches API keys that passed the slow hash check. verify tries the cheap in-memory lookup first
 * and runs the slow check only when the lookup misses. A check that passes stores a keyed SHA-256
 * digest of the key together with the hash it matched. The map is guarded by a mutex, so check may
 * run on any thread.
 */
#include "protocol/VerifiedKeys.h"

#include "protocol/Credentials.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr int kDigestKeyWords = 8;

QByteArray randomDigestKey() {
    // 8 words of 4 bytes make a 32-byte key, and every byte is then filled from the system
    // generator, so the buffer need not be zeroed first.
    QByteArray key(kDigestKeyWords * static_cast<int>(sizeof(quint32)), Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), kDigestKeyWords);
    return key;
}

} // namespace

VerifiedKeys::VerifiedKeys()
    : fDigestKey(randomDigestKey()),
      fDecoyHash(credentials::HashSecret(QString::fromLatin1(randomDigestKey().toBase64()))) {}

bool VerifiedKeys::verify(const QString& login, QStringView key, const QString& storedHash) {
    return remembered(login, key, storedHash) || check(login, key, storedHash);
}

bool VerifiedKeys::remembered(const QString& login, QStringView key,
                              const QString& storedHash) const {
    if (storedHash.isEmpty())
        return false;
    const QByteArray keyDigest = digest(key);
    // The digest is computed before locking, so the lock covers only the lookup.
    const QMutexLocker lock(&fMutex);
    const auto entry = fEntries.constFind(login);
    return entry != fEntries.cend() && entry->storedHash == storedHash &&
           credentials::SameBytes(entry->keyDigest, keyDigest);
}

bool VerifiedKeys::check(const QString& login, QStringView key, const QString& storedHash) {
    if (storedHash.isEmpty()) {
        // The result is ignored: only the time spent counts.
        credentials::VerifySecret(key, fDecoyHash);
        return false;
    }
    if (!credentials::VerifySecret(key, storedHash))
        return false;
    const QByteArray keyDigest = digest(key);
    const QMutexLocker lock(&fMutex);
    // This replaces any earlier entry, so a login keeps only its last verified key.
    fEntries.insert(login, Entry{storedHash, keyDigest});
    return true;
}

QByteArray VerifiedKeys::digest(QStringView key) const {
    return QMessageAuthenticationCode::hash(key.toUtf8(), fDigestKey, QCryptographicHash::Sha256);
}

VerifiedKeys& ProcessVerifiedKeys() {
    static VerifiedKeys keys;
    return keys;
}
