/*
 * Wraps libsodium's Ed25519 detached signatures. Base64 keys are parsed and checked for size.
 * Verify and Sign reject inputs of the wrong size before calling the library. Verify, Sign and
 * MakeKeyPair initialise libsodium first through Ready.
 */
#include "core/UpdateSignature.h"

#include "core/Errors.h"

#include <sodium.h>

namespace UpdateSignature {
namespace {

// The header's sizes must equal the library's, or the size checks below would let through buffers
// of the wrong length.
static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);

bool Ready() {
    return sodium_init() >= 0; // safe to call again; 1 once initialised
}

QByteArray ParseKey(const QString& aBase64, qsizetype aBytes) {
    const QByteArray text = aBase64.trimmed().toLatin1();
    // Aborting on decoding errors rejects a text with stray characters instead of skipping them; a
    // wrong decoded length, such as 48 bytes for a public key, also gives empty.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != aBytes)
        return {};
    return decoded.decoded;
}

} // namespace

QByteArray ParsePublicKey(const QString& aBase64) {
    return ParseKey(aBase64, kPublicKeyBytes);
}

QByteArray ParseSecretKey(const QString& aBase64) {
    return ParseKey(aBase64, kSecretKeyBytes);
}

bool Verify(const QByteArray& aMessage, const QByteArray& aSignature,
            const QByteArray& aPublicKey) {
    // Sizes are checked first, because the library reads fixed lengths from these buffers without
    // knowing how long they are.
    if (!Ready() || aSignature.size() != kSignatureBytes || aPublicKey.size() != kPublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(aSignature.constData()),
               reinterpret_cast<const unsigned char*>(aMessage.constData()),
               static_cast<unsigned long long>(aMessage.size()),
               reinterpret_cast<const unsigned char*>(aPublicKey.constData())) == 0;
}

QByteArray Sign(const QByteArray& aMessage, const QByteArray& aSecretKey) {
    if (!Ready() || aSecretKey.size() != kSecretKeyBytes)
        return {};
    QByteArray signature(kSignatureBytes, '\0');
    // The null length pointer only skips reporting the length, which is crypto_sign_BYTES, the
    // size already reserved.
    if (crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(aMessage.constData()),
                             static_cast<unsigned long long>(aMessage.size()),
                             reinterpret_cast<const unsigned char*>(aSecretKey.constData())) != 0)
        return {};
    return signature;
}

KeyPair MakeKeyPair() {
    if (!Ready())
        throw TavernicaError(QStringLiteral("Knihovnu libsodium nelze spustit"));
    KeyPair pair{QByteArray(kPublicKeyBytes, '\0'), QByteArray(kSecretKeyBytes, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.Public.data()),
                        reinterpret_cast<unsigned char*>(pair.Secret.data()));
    return pair;
}

} // namespace UpdateSignature
