#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 detached signatures of the update packages. Keys are kept as Base64 text: the
// public key in the settings and in /etc/tavernica/update.pub, the secret key in the
// integrator's key file.
namespace UpdateSignature {

constexpr qsizetype kPublicKeyBytes = 32;
constexpr qsizetype kSecretKeyBytes = 64;
constexpr qsizetype kSignatureBytes = 64;

struct KeyPair {
    QByteArray Public;
    QByteArray Secret;
};

// The key of a Base64 text (surrounding white space ignored); empty when the text is not a
// key of that kind.
QByteArray ParsePublicKey(const QString& aBase64);
QByteArray ParseSecretKey(const QString& aBase64);

// True only for a signature of exactly aMessage made with the secret half of aPublicKey.
bool Verify(const QByteArray& aMessage, const QByteArray& aSignature, const QByteArray& aPublicKey);
// Empty when aSecretKey is not a secret key.
QByteArray Sign(const QByteArray& aMessage, const QByteArray& aSecretKey);
// A new random key pair; throws TavernicaError when the random source fails.
KeyPair MakeKeyPair();

} // namespace UpdateSignature
