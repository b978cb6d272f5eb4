#include "core/DeviceIdentity.h"

#include "core/Registry.h"
#include "platform/Smbios.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <iterator>

namespace {

const QString kApplicationKey = QStringLiteral("ApplicationKey");

// In the form keys have always had (32 upper-case hexadecimal characters), but all of it from
// the system's random source: a key hashed from the installation time alone would be the
// same for every terminal installed that day.
QString newApplicationKey() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex().toUpper());
}

} // namespace

QString CryptMD5(const QString& aText) {
    QByteArray bytes;
    bytes.reserve(aText.size() * 2);
    for (const QChar c : aText) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    bytes.truncate(aText.size());
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString GetRandomChars(int aLength) {
    static constexpr char16_t kAlphabet[] =
        u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kAlphabetSize = std::size(kAlphabet) - 1;
    QString text;
    for (int i = 0; i < aLength; ++i)
        text.append(QChar(kAlphabet[QRandomGenerator::system()->bounded(kAlphabetSize)]));
    return text;
}

QString LoadDeviceID() {
    QString key = LoadRegistry(kApplicationKey);
    if (key.isEmpty()) {
        key = newApplicationKey();
        SaveRegistry(kApplicationKey, key);
    }
    const SmbiosIds hardware = ReadSmbiosIds();
    const QString text = key + u'+' + hardware.processor + u'+' + hardware.baseBoard + u'+' +
                         hardware.memory + u'+' + key;
    QString identity = QString::fromLatin1(CryptMD5(text).toLatin1().toBase64().toUpper());
    if (identity.endsWith(u'='))
        identity.chop(1);
    return identity;
}
