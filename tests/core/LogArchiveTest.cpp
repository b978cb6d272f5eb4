/*
 * Tests the archiving of operation logs from earlier months. A file whose name starts with the log
 * prefix and ends in .log, ignoring case, is archived unless it bears the current month's marker.
 * The log is packed into a one-entry deflated zip of the same base name and then removed. The
 * fixture freezes the clock on a fixed day so the current month is known. readArchive opens a
 * result with libzip and gives its entry count and the first entry's name, method and content.
 */
#include "core/LogArchive.h"

#include "TestSupport.h"
#include "core/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct ArchiveEntry {
    QString name;
    QByteArray content;
    zip_uint16_t method = 0;
    zip_int64_t count = 0;
};

// If the archive cannot be opened, a default entry with count 0 comes back, so a missing zip fails
// the checks. Only entry 0 is read, and zip_discard closes without writing anything back.
ArchiveEntry readArchive(const QString& path) {
    ArchiveEntry entry;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entry;
    entry.count = zip_get_num_entries(archive, 0);
    zip_stat_t stat;
    if (zip_stat_index(archive, 0, 0, &stat) == 0) {
        entry.name = QString::fromUtf8(stat.name);
        entry.method = stat.comp_method;
        // stat.size is the uncompressed size, so the buffer holds the whole entry.
        entry.content.resize(static_cast<qsizetype>(stat.size));
        zip_file_t* file = zip_fopen_index(archive, 0, 0);
        zip_fread(file, entry.content.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return entry;
}

class LogArchive : public ::testing::Test {
protected:
    // The clock is set before fDir is built and reset when the fixture goes, so each test sees the
    // same month.
    LogArchive() { Clock::SetFixed(EncodeDate(2025, 3, 20) + EncodeTime(8, 0, 0)); }
    ~LogArchive() override { Clock::Reset(); }
    ScopedWorkDir fDir;
};

} // namespace

TEST_F(LogArchive, ArchivesLogsOfEarlierMonths) {
    // The current-month log is kept. The two-digit month and the other-case name count as earlier
    // logs. The other prefix and a folder with a log name are left alone.
    const QByteArray content = QByteArray("[2025-02-14 10:00:00] Přihlášení\r\n").repeated(200);
    writeFile(fDir.file(u"Tavernica_2025-3-01.log"_s), "current");
    writeFile(fDir.file(u"Tavernica_2025-2-14.log"_s), content);
    writeFile(fDir.file(u"Tavernica_2025-03-01.log"_s), "two-digit month");
    writeFile(fDir.file(u"TAVERNICA_old.LOG"_s), "other case");
    writeFile(fDir.file(u"Other_2025-2-14.log"_s), "not ours");
    QDir(fDir.path()).mkdir(u"Tavernica_folder.log"_s);

    CopyAndSaveLogs();

    EXPECT_TRUE(QFileInfo::exists(fDir.file(u"Tavernica_2025-3-01.log"_s)));
    EXPECT_FALSE(QFileInfo::exists(fDir.file(u"Tavernica_2025-3-01.zip"_s)));
    EXPECT_TRUE(QFileInfo::exists(fDir.file(u"Other_2025-2-14.log"_s)));
    EXPECT_TRUE(QFileInfo(fDir.file(u"Tavernica_folder.log"_s)).isDir());

    const std::pair<const char16_t*, QByteArray> archived[] = {
        {u"Tavernica_2025-2-14.log", content},
        {u"Tavernica_2025-03-01.log", "two-digit month"},
        {u"TAVERNICA_old.LOG", "other case"},
    };
    for (const auto& [log, expected] : archived) {
        const QString name = QString::fromUtf16(log);
        EXPECT_FALSE(QFileInfo::exists(fDir.file(name))) << name.toStdString();
        const ArchiveEntry entry =
            readArchive(fDir.file(QFileInfo(name).completeBaseName() + u".zip"));
        EXPECT_EQ(entry.count, 1) << name.toStdString();
        EXPECT_EQ(entry.name, name);
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << name.toStdString();
        EXPECT_EQ(entry.content, expected) << name.toStdString();
    }
}

// A folder where the January archive should go makes that write fail. That log stays, and the
// failure is logged with its name. February is still archived and replaces the older zip's
// content.
TEST_F(LogArchive, OneFailureSkipsOnlyThatLogAndOverwritesOldArchives) {
    writeFile(fDir.file(u"Tavernica_2025-1-05.log"_s), "January");
    QDir(fDir.path()).mkdir(u"Tavernica_2025-1-05.zip"_s); // the archive cannot be written
    writeFile(fDir.file(u"Tavernica_2025-2-05.log"_s), "February");
    writeFile(fDir.file(u"Tavernica_2025-2-05.zip"_s), "an archive of an earlier run");

    CopyAndSaveLogs();

    EXPECT_EQ(ReadTextFile(fDir.file(u"Tavernica_2025-1-05.log"_s)), u"January"_s);
    EXPECT_FALSE(QFileInfo::exists(fDir.file(u"Tavernica_2025-2-05.log"_s)));
    EXPECT_EQ(readArchive(fDir.file(u"Tavernica_2025-2-05.zip"_s)).content, QByteArray("February"));
    EXPECT_TRUE(ReadLogLines().join(u'\n').contains(u"Tavernica_2025-1-05.log"_s));
}
