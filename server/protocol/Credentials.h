#pragma once

#include <QByteArray>
#include <QString>

// Secrets (API keys, user codes and chips) are kept only as salted PBKDF2 hashes.
namespace credentials {

// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" with a fresh random salt.
QString HashSecret(QStringView secret);

// Whether the secret matches a text made by HashSecret; false for any other text.
bool VerifySecret(QStringView secret, const QString& stored);

// Compares in time that does not depend on where the bytes differ.
bool SameBytes(const QByteArray& a, const QByteArray& b);

} // namespace credentials
