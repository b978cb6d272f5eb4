/*
 * Makes signing key pairs and detached signatures for files. RunKeygen refuses existing paths,
 * then writes the secret and public keys as Base64 lines through WriteNewFile, and removes the
 * secret again if the public key cannot be written. RunSign reads a secret key from the first line
 * of a key file and writes FILE.sig beside each given file in turn.
 */
#include "cli/UpdateKeys.h"

#include "core/Errors.h"
#include "core/UpdateSignature.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A new file with exactly that mode from the start: the secret key is never readable by
// others, not even for a moment. An error text when it cannot be made.
QString WriteNewFile(const QString& aPath, const QByteArray& aContent, mode_t aMode) {
    // O_EXCL refuses a path that already exists and O_NOFOLLOW refuses a symlink as the last
    // component, so nothing already there is overwritten or followed.
    const int fd = ::open(QFile::encodeName(aPath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, aMode);
    if (fd < 0)
        return aPath + u": " + QString::fromLocal8Bit(strerror(errno));
    QString error;
    // fchmod sets the mode exactly, because open applies the umask: 0644 under umask 077 would
    // come out as 0600.
    if (::fchmod(fd, aMode) != 0 ||
        ::write(fd, aContent.constData(), static_cast<size_t>(aContent.size())) != aContent.size())
        error = aPath + u": " + QString::fromLocal8Bit(strerror(errno));
    if (::close(fd) != 0 && error.isEmpty())
        error = aPath + u": " + QString::fromLocal8Bit(strerror(errno));
    // Only a file this call created is removed; a failed open returns earlier and leaves an
    // existing file alone.
    if (!error.isEmpty())
        QFile::remove(aPath);
    return error;
}

} // namespace

int RunKeygen(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr) {
    QString prefix = QStringLiteral("tavernica-update");
    if (aArguments.size() == 2 && aArguments[0] == u"--out") {
        prefix = aArguments[1];
    } else if (!aArguments.isEmpty()) {
        aErr << "usage: tavernica-cli keygen [--out PREFIX]\n";
        return kUsage;
    }
    const QString secretPath = prefix + QStringLiteral(".key");
    const QString publicPath = prefix + QStringLiteral(".pub");
    for (const QString& path : {secretPath, publicPath})
        if (QFile::exists(path) || QFile(path).symLinkTarget() != QString()) {
            aErr << path << " exists: it is not replaced\n";
            return kFailed;
        }
    try {
        const UpdateSignature::KeyPair pair = UpdateSignature::MakeKeyPair();
        if (QString error = WriteNewFile(secretPath, pair.Secret.toBase64() + '\n', 0600);
            !error.isEmpty()) {
            aErr << error << u'\n';
            return kFailed;
        }
        if (QString error = WriteNewFile(publicPath, pair.Public.toBase64() + '\n', 0644);
            !error.isEmpty()) {
            // The secret is removed again so that a failed run leaves no half pair behind.
            QFile::remove(secretPath);
            aErr << error << u'\n';
            return kFailed;
        }
        aOut << "secret key: " << secretPath << " (keep it off the terminals)\n"
             << "public key: " << publicPath << ": " << QString::fromLatin1(pair.Public.toBase64())
             << u'\n';
        return kDone;
    } catch (const TavernicaError& error) {
        aErr << error.message() << u'\n';
        return kFailed;
    }
}

int RunSign(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr) {
    // Needs the key file and at least one file to sign.
    if (aArguments.size() < 3 || aArguments[0] != u"--key-file") {
        aErr << "usage: tavernica-cli sign --key-file SECRET.key FILE...\n";
        return kUsage;
    }
    QFile keyFile(aArguments[1]);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        aErr << "cannot read the key file " << aArguments[1] << ": " << keyFile.errorString()
             << u'\n';
        return kFailed;
    }
    // Only the first line is parsed; a public key file parses to nothing and is refused.
    const QByteArray secret =
        UpdateSignature::ParseSecretKey(QString::fromLatin1(keyFile.readLine()));
    if (secret.isEmpty()) {
        aErr << aArguments[1] << " holds no secret key (tavernica-cli keygen makes one)\n";
        return kFailed;
    }
    // Files are signed in order and the first failure ends the run; signatures already written
    // stay in place.
    for (const QString& path : aArguments.mid(2)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            aErr << "cannot read " << path << ": " << file.errorString() << u'\n';
            return kFailed;
        }
        const QByteArray signature = UpdateSignature::Sign(file.readAll(), secret);
        QFile output(path + QStringLiteral(".sig"));
        // An existing FILE.sig is truncated and replaced.
        if (signature.isEmpty() || !output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            output.write(signature) != signature.size() || !output.flush()) {
            aErr << "cannot sign " << path << ": " << output.errorString() << u'\n';
            return kFailed;
        }
        aOut << output.fileName() << u'\n';
    }
    return kDone;
}
