#include "protocol/VerifiedKeys.h"

#include "protocol/Credentials.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr int kDigestKeyWords = 8;

QByteArray randomDigestKey() {
    QByteArray key(kDigestKeyWords * static_cast<int>(sizeof(quint32)), Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), kDigestKeyWords);
    return key;
}

} // namespace

VerifiedKeys::VerifiedKeys() : fDigestKey(randomDigestKey()) {}

bool VerifiedKeys::verify(const QString& login, QStringView key, const QString& storedHash) {
    const QByteArray keyDigest = digest(key);
    {
        const QMutexLocker lock(&fMutex);
        const auto entry = fEntries.constFind(login);
        if (entry != fEntries.cend() && entry->storedHash == storedHash &&
            credentials::SameBytes(entry->keyDigest, keyDigest))
            return true;
    }
    if (!credentials::VerifySecret(key, storedHash))
        return false;
    const QMutexLocker lock(&fMutex);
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
