/*
 * Hashes and checks secrets with PBKDF2-SHA256. HashSecret draws a fresh salt from the system
 * generator and joins the scheme, iteration count, salt and hash with '$'. VerifySecret splits
 * such a text and derives again with the stored iterations and salt. It then compares the two
 * hashes through SameBytes.
 */
#include "protocol/Credentials.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = u"pbkdf2-sha256"_s;

QByteArray derive(QStringView secret, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt,
                                              iterations, kHashBytes);
}

} // namespace

namespace credentials {

bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString HashSecret(QStringView secret) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange fills 32-bit words, so the 16 salt bytes take 4 words; kSaltBytes has to stay a
    // multiple of four.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / static_cast<int>(sizeof(quint32)));
    return kScheme + u'$' + QString::number(kIterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(derive(secret, salt, kIterations).toBase64());
}

bool VerifySecret(QStringView secret, const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // A stored hash whose length differs from kHashBytes fails in SameBytes on the size check
    // alone.
    return SameBytes(derive(secret, salt, iterations), expected);
}

} // namespace credentials
