/*
 * Checks ProfileFile, a reader and writer of INI-style profile files. Reads never create the file.
 * A write rewrites only the line it changes, adds new keys at the end of their section and new
 * sections at the end of the file, and saves every line with CRLF and text in Windows-1250.
 * Section and key names match without regard to case, and lookups stay within their section.
 * Refused or failed writes leave the file as it was, concurrent writers of different keys keep
 * each other's values, and Damage describes content no profile file holds.
 */
#include "platform/ProfileFile.h"

#include "TestSupport.h"
#include "platform/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty array stands for a file that cannot be read.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper, so the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ProfileFile, MissingFileReadsDefaultUntilTheFirstWriteCreatesIt) {
    ScopedWorkDir dir;
    const ProfileFile ini(dir.file(u"Tavernica.ini"_s));
    EXPECT_EQ(ini.ReadString(u"Seting", u"Server", u"127.0.0.1"_s), u"127.0.0.1"_s);
    EXPECT_FALSE(QFileInfo::exists(ini.Path()));

    // The created file holds just the section and key, with CRLF endings.
    ASSERT_TRUE(ini.WriteString(u"Seting", u"Server", u"127.0.0.5"));
    EXPECT_EQ(readBytes(ini.Path()), QByteArray("[Seting]\r\nServer=127.0.0.5\r\n"));
    EXPECT_EQ(ini.ReadString(u"Seting", u"Server", u"127.0.0.1"_s), u"127.0.0.5"_s);
    EXPECT_EQ(ini.ReadString(u"Seting", u"Port", u"x"_s), u"x"_s);
}

TEST(ProfileFile, MatchesWithoutCaseAndRewritesOnlyTheOneLine) {
    ScopedWorkDir dir;
    const ProfileFile ini(dir.file(u"a.ini"_s));
    // LF-only lines, a comment, a byte Windows-1250 leaves undefined (0x98), the same key in
    // another section, padding around key and value.
    writeBytes(ini.Path(),
               "; poznámka \x98\n[Other]\nServer=127.0.0.9\n[SETING]\n  server = 127.0.0.2 \n"
               "Port=1\n\n[Last]\nA=1\n");
    // Lookup ignores case in both section and key and trims the padding around the value.
    EXPECT_EQ(ini.ReadString(u"seting", u"SERVER", {}), u"127.0.0.2"_s);
    EXPECT_EQ(ini.ReadString(u"Other", u"server", {}), u"127.0.0.9"_s);
    // Port exists only in [SETING], so [Last] gives the default.
    EXPECT_EQ(ini.ReadString(u"Last", u"Port", u"none"_s), u"none"_s);

    ASSERT_TRUE(ini.WriteString(u"Seting", u"Server", u"127.0.0.3"));
    ASSERT_TRUE(ini.WriteString(u"Seting", u"BonNote", u"Příliš žluťoučký kůň"));
    ASSERT_TRUE(ini.WriteString(u"New", u"EnableMap", u"1"));
    EXPECT_EQ(readBytes(ini.Path()),
              QByteArray("; poznámka \x98\r\n[Other]\r\nServer=127.0.0.9\r\n[SETING]\r\n"
                         "Server=127.0.0.3\r\nPort=1\r\nBonNote=") +
                  cp1250::encode(u"Příliš žluťoučký kůň") +
                  QByteArray("\r\n\r\n[Last]\r\nA=1\r\n[New]\r\nEnableMap=1\r\n"));
    EXPECT_EQ(ini.ReadString(u"Seting", u"bonnote", {}), u"Příliš žluťoučký kůň"_s);
}

TEST(ProfileFile, ValuesReadBackAsWritten) {
    ScopedWorkDir dir;
    const ProfileFile ini(dir.file(u"a.ini"_s));
    // Each pair is a written value and what reads back: padding, quotes, '=' and a lone quote all
    // survive.
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"  padded "_s, u"  padded "_s},
        {u"\"quoted\""_s, u"\"quoted\""_s},
        {u"'single'"_s, u"'single'"_s},
        {u"a=b"_s, u"a=b"_s},
        {u"\"half"_s, u"\"half"_s},
        // A line break would start a key of its own.
        {u"one\r\n[Seting]\nServer=127.0.0.66"_s, u"one  [Seting] Server=127.0.0.66"_s},
    };
    for (const auto& [written, read] : cases) {
        ASSERT_TRUE(ini.WriteString(u"Seting", u"BonNote", written));
        EXPECT_EQ(ini.ReadString(u"Seting", u"BonNote", u"default"_s), read)
            << written.toStdString();
        // Server is never written, so finding it would mean the value's line breaks made a key.
        // Each break becomes a space instead, two for CRLF.
        EXPECT_EQ(ini.ReadString(u"Seting", u"Server", u"none"_s), u"none"_s);
    }
    // Quotes written by hand are taken off, as the Windows profile functions do.
    writeBytes(ini.Path(), "[Seting]\r\nBonNote=\"  x \"\r\n");
    // Only the surrounding quotes go; the spaces inside stay.
    EXPECT_EQ(ini.ReadString(u"Seting", u"BonNote", {}), u"  x "_s);
}

TEST(ProfileFile, RefusedOrFailedWritesLeaveTheFileAsItWas) {
    ScopedWorkDir dir;
    // The temporary file next to a name of the longest allowed length cannot be created.
    const ProfileFile ini(dir.file(QString(255, u'a')));
    const QByteArray original("[Seting]\r\nServer=127.0.0.2\r\n");
    writeBytes(ini.Path(), original);
    // Every refused write returns false: the temporary file cannot be made, and a key with '=' or
    // a section with ']' is rejected. The file's bytes stay the same.
    EXPECT_FALSE(ini.WriteString(u"Seting", u"Server", u"127.0.0.3"));
    EXPECT_FALSE(ini.WriteString(u"Seting", u"Bad=Key", u"1"));
    EXPECT_FALSE(ini.WriteString(u"Seting]", u"Key", u"1"));
    EXPECT_EQ(readBytes(ini.Path()), original);

    // A file in a missing folder cannot be written, and reading it gives the default.
    const ProfileFile inMissingFolder(dir.file(u"missing/a.ini"_s));
    EXPECT_FALSE(inMissingFolder.WriteString(u"Seting", u"Server", u"127.0.0.3"));
    EXPECT_EQ(inMissingFolder.ReadString(u"Seting", u"Server", u"d"_s), u"d"_s);
}

TEST(ProfileFile, WritersOfDifferentKeysDoNotLoseEachOther) {
    ScopedWorkDir dir;
    const ProfileFile ini(dir.file(u"a.ini"_s));
    std::vector<std::unique_ptr<QThread>> threads;
    // Three threads each write 1 to 100 to their own key of one section.
    for (const char16_t* key : {u"Server", u"Port", u"BonNumber"}) {
        threads.emplace_back(QThread::create([&ini, key] {
            for (int i = 1; i <= 100; ++i)
                ini.WriteString(u"Seting", QStringView(key), QString::number(i));
        }));
        threads.back()->start();
    }
    // All threads finish before reading. Each key ending at 100 shows that no write lost
    // another's.
    for (auto& thread : threads)
        thread->wait();
    for (const char16_t* key : {u"Server", u"Port", u"BonNumber"})
        EXPECT_EQ(ini.ReadString(u"Seting", QStringView(key), {}), u"100"_s);
}

// What no profile file writes is damage the waiter is told of; what the program and people
// write (blanks, comments, sections, keys) is not.
TEST(ProfileFile, DamageNamesWhatNoProfileFileHolds) {
    ScopedWorkDir dir;
    const ProfileFile ini(dir.file(u"Tavernica.ini"_s));
    EXPECT_TRUE(ini.Damage().isEmpty()); // none at all
    struct Case {
        QByteArray content;
        QString damage;
    };
    // Blank lines and comments starting with ';' or '#' are not damage. NUL bytes are, and so is a
    // line that is neither a section nor key=value, reported by its 1-based number.
    const Case cases[] = {
        {"[Seting]\r\nServer=127.0.0.5\r\n\r\n; a comment\r\n# another\r\n", {}},
        {QByteArray("[Seting]\r\nServer=127.0.0.5\r\n\0\0\0garbage", 32),
         u"obsahuje binární data"_s},
        {"[Seting]\r\nAppDir=/data\r\nthe rest of a line cut in half\r\n",
         u"řádek 3 není ani oddíl, ani klíč=hodnota"_s},
    };
    for (const Case& c : cases) {
        writeBytes(ini.Path(), c.content);
        EXPECT_EQ(ini.Damage(), c.damage) << c.content.toStdString();
    }
    // Leaving only the owner's write permission makes the file unreadable.
    QFile(ini.Path()).setPermissions(QFileDevice::WriteOwner);
    // Checked only when the open really fails, since root can still read the file.
    if (!QFile(ini.Path()).open(QIODevice::ReadOnly)) // root reads it all the same
        EXPECT_EQ(ini.Damage(), u"nelze ho přečíst"_s);
}
