/*
 * Runs the keygen and sign subcommands in process through RunCli and checks their files with
 * UpdateSignature. It checks the secret file's mode, that a signature verifies only for the same
 * bytes and key, that an existing key is never replaced, and that sign refuses a public key or a
 * missing --key-file.
 */
#include "TestSupport.h"
#include "cli/CliCommand.h"
#include "core/UpdateSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Captures both streams in strings; err is flushed so its buffered text reaches the string before
// it is handed back.
int Cli(const QStringList& aArguments, QString* aErr = nullptr) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = RunCli(aArguments, outStream, errStream);
    errStream.flush();
    if (aErr)
        *aErr = err;
    return code;
}

QByteArray Read(const QString& aPath) {
    QFile file(aPath);
    // An unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& aPath, const QByteArray& aContent) {
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(aContent);
}

TEST(UpdateKeys, KeygenMakesAnOwnerOnlySecretWhoseSignaturesThePublicKeyAccepts) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(u"shop"_s);
    ASSERT_EQ(Cli({u"keygen"_s, u"--out"_s, prefix}), 0);
    // The mask keeps the user, group and other bits and drops the owner ones, so only read and
    // write for the user may remain.
    EXPECT_EQ(QFileInfo(prefix + u".key"_s).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser);
    const QByteArray publicKey =
        UpdateSignature::ParsePublicKey(QString::fromLatin1(Read(prefix + u".pub"_s)));
    ASSERT_FALSE(publicKey.isEmpty());

    const QString package = dir.filePath(u"bar.zip"_s);
    Write(package, "the package");
    ASSERT_EQ(Cli({u"sign"_s, u"--key-file"_s, prefix + u".key"_s, package}), 0);
    const QByteArray signature = Read(package + u".sig"_s);
    EXPECT_TRUE(UpdateSignature::Verify("the package", signature, publicKey));
    EXPECT_FALSE(UpdateSignature::Verify("the package!", signature, publicKey));
    // Another pair's public key does not accept it.
    EXPECT_FALSE(
        UpdateSignature::Verify("the package", signature, UpdateSignature::MakeKeyPair().Public));
}

TEST(UpdateKeys, KeygenNeverReplacesAKeyAndSignNeedsASecretKey) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(u"shop"_s);
    ASSERT_EQ(Cli({u"keygen"_s, u"--out"_s, prefix}), 0);
    const QByteArray secret = Read(prefix + u".key"_s);
    QString err;
    // A second keygen with the same prefix exits 1 and leaves the secret file byte for byte as it
    // was.
    EXPECT_EQ(Cli({u"keygen"_s, u"--out"_s, prefix}, &err), 1);
    EXPECT_TRUE(err.contains(u"exists"_s)) << err.toStdString();
    EXPECT_EQ(Read(prefix + u".key"_s), secret);

    const QString package = dir.filePath(u"bar.zip"_s);
    Write(package, "x");
    // The public key is not a secret key.
    EXPECT_EQ(Cli({u"sign"_s, u"--key-file"_s, prefix + u".pub"_s, package}, &err), 1);
    EXPECT_TRUE(err.contains(u"no secret key"_s)) << err.toStdString();
    EXPECT_FALSE(QFile::exists(package + u".sig"_s));
    // Without --key-file, sign is a usage error and exits 2.
    EXPECT_EQ(Cli({u"sign"_s, package}), 2);
}

} // namespace
