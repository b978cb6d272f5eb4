#include "backoffice/updater/SafeUnzip.h"

#include "ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Unpacked {
    QString error;
    QStringList files; // below the folder, with the mode of each
};

Unpacked Unpack(const std::vector<TZipEntry>& aEntries, const TUnzipLimits& aLimits = {}) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"a.zip"_s);
    QFile file(archive);
    file.open(QIODevice::WriteOnly);
    file.write(MakeZip(aEntries));
    file.close();
    const QString folder = dir.filePath(u"root/install"_s);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Unpacked result;
    result.error = SafeUnzip(archive, folder, aLimits);
    QDirIterator it(dir.filePath(u"root"_s), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        result.files << QDir(dir.filePath(u"root"_s)).relativeFilePath(it.filePath()) + u' ' +
                            QString::number(int(QFile::permissions(it.filePath()) & 0x0777), 16);
    }
    result.files.sort();
    return result;
}

TEST(SafeUnzip, UnpacksFoldersAndFilesKeepingOnlyTheOwnersExecuteBit) {
    const Unpacked unpacked = Unpack({{u"bar.run"_s, "#!/bin/sh\n", 0100777},
                                      {u"debs/"_s, {}, 040755},
                                      {u"debs/a.deb"_s, "deb", 0100666},
                                      {u"deep/er/b.txt"_s, "b"}});
    EXPECT_EQ(unpacked.error, QString());
    EXPECT_EQ(unpacked.files,
              (QStringList{u"install 700"_s, u"install/bar.run 700"_s, u"install/debs 700"_s,
                           u"install/debs/a.deb 600"_s, u"install/deep 700"_s,
                           u"install/deep/er 700"_s, u"install/deep/er/b.txt 600"_s}));
}

// A hostile entry refuses the whole archive before anything is written, even when the
// harmless entries come first.
TEST(SafeUnzip, RefusesEscapesLinksAndOversizedEntriesWritingNothing) {
    const QByteArray big(2048, 'x');
    const struct {
        const char* what;
        std::vector<TZipEntry> entries;
        TUnzipLimits limits;
        QString why;
    } cases[] = {
        {"dot-dot", {{u"ok"_s, "x"}, {u"../out"_s, "x"}}, {}, u"cesta mimo"_s},
        {"inner dot-dot", {{u"ok"_s, "x"}, {u"a/../../out"_s, "x"}}, {}, u"cesta mimo"_s},
        {"absolute", {{u"ok"_s, "x"}, {u"/tmp/out"_s, "x"}}, {}, u"cesta mimo"_s},
        {"backslash", {{u"ok"_s, "x"}, {u"..\\out"_s, "x"}}, {}, u"cesta mimo"_s},
        {"link", {{u"ok"_s, "x"}, {u"link"_s, "/etc/passwd", 0120777}}, {}, u"odkaz"_s},
        {"device", {{u"ok"_s, "x"}, {u"fifo"_s, {}, 010644}}, {}, u"odkaz"_s},
        {"entry over its limit",
         {{u"ok"_s, "x"}, {u"big"_s, big}},
         {1024, 1 << 20, 10},
         u"větší než"_s},
        {"archive over its limit",
         {{u"a"_s, big}, {u"b"_s, big}},
         {4096, 3000, 10},
         u"archiv je větší"_s},
        {"too many entries",
         {{u"a"_s, "x"}, {u"b"_s, "x"}, {u"c"_s, "x"}},
         {1024, 4096, 2},
         u"položek"_s},
    };
    for (const auto& c : cases) {
        const Unpacked unpacked = Unpack(c.entries, c.limits);
        EXPECT_TRUE(unpacked.error.contains(c.why))
            << c.what << ": " << unpacked.error.toStdString();
        EXPECT_EQ(unpacked.files, QStringList{u"install 700"_s}) << c.what;
    }
}

TEST(SafeUnzip, ANonArchiveIsRefused) {
    QTemporaryDir dir;
    QFile file(dir.filePath(u"a.zip"_s));
    file.open(QIODevice::WriteOnly);
    file.write("PK not really");
    file.close();
    EXPECT_TRUE(SafeUnzip(file.fileName(), dir.path(), {}).startsWith(u"archiv nelze otevřít"_s));
}

} // namespace
