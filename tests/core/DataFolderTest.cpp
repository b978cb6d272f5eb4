/*
 * Tests how the data folder is resolved and how an older folder under PROGRAMDATA is carried into
 * it at start. Each test runs in a scratch directory, and environment overrides put the settings
 * home, HOME and PROGRAMDATA inside it, so the previous, backup and data folders all lie under one
 * path. GetDataFolder both returns the path and performs any pending carry-over. CreateDataFolder
 * makes the folder, and PrepareDataFolder wraps the start-up step and reports a failure as a
 * message box. A log line containing kMigrated marks a carry-over that finished.
 */
#include "core/DataFolder.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text that logged() looks for in the operation log after a completed carry-over.
const QString kMigrated = u"Databáze byla úspěšně přenesena do nové verze."_s;

class DataFolder : public ::testing::Test {
protected:
    ScopedWorkDir fDir;
    // These come after fDir because members are built in declaration order and these initialisers
    // read fDir's paths.
    ScopedEnv fSettings{"TAVERNICA_HOME", fDir.path()};
    ScopedEnv fHome{"HOME", fDir.file(u"home"_s)};
    ScopedEnv fProgramData{"PROGRAMDATA", fDir.file(u"programdata"_s)};

    // The folder the carry-over reads from; after a completed move the tests expect its contents
    // in backup().
    QString previous() const { return fDir.file(u"programdata/Tavernica"_s); }
    QString backup() const { return fDir.file(u"programdata/Tavernica.Backup"_s); }
    // A terminal of its own settings home keeps its data there.
    QString data() const { return fDir.file(u"Tavernica"_s); }

    // Parent folders are created first because QFile::open makes no directories. ASSERT_TRUE in a
    // void helper returns only from the helper, so the calling test goes on.
    static void makeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static bool isDir(const QString& path) { return QFileInfo(path).isDir(); }
    // True when any operation log line contains kMigrated.
    bool logged() const { return ReadLogLines().join(u'\n').contains(kMigrated); }
};

} // namespace

// The data folder follows whichever settings home is set, and a nested override counts only while
// it is in scope.
TEST_F(DataFolder, TwoSettingsHomesHaveTwoDataFoldersAndNoneMeansTheUsersHome) {
    EXPECT_EQ(GetDataFolder(), data());
    {
        ScopedEnv other{"TAVERNICA_HOME", fDir.file(u"second"_s)};
        EXPECT_EQ(GetDataFolder(), fDir.file(u"second/Tavernica"_s));
    }
    // With the variable cleared, the AppDir default follows HOME instead.
    ScopedEnv none{"TAVERNICA_HOME", QString()};
    EXPECT_EQ(SettingDefault(u"AppDir").toString(), fDir.file(u"home/Tavernica"_s));
}

// Nested and hidden folders and non-ASCII names must all be carried. Afterwards previous is gone,
// its contents are in both data and backup, and the carry-over is logged.
TEST_F(DataFolder, OnlyThePreviousFolderIsCarriedOverAndKeptAsBackup) {
    makeFile(previous() + u"/db.sqlite", "data");
    makeFile(previous() + u"/reports/.hidden/účtenka.fr3", "report");

    EXPECT_EQ(GetDataFolder(), data());

    EXPECT_EQ(ReadTextFile(data() + u"/db.sqlite"), u"data"_s);
    EXPECT_EQ(ReadTextFile(data() + u"/reports/.hidden/účtenka.fr3"), u"report"_s);
    EXPECT_FALSE(isDir(previous()));
    EXPECT_EQ(ReadTextFile(backup() + u"/reports/.hidden/účtenka.fr3"), u"report"_s);
    EXPECT_TRUE(logged());
}

// With data and backup already present, previous is treated as a leftover: it is deleted without
// copying and without the migration log line.
TEST_F(DataFolder, LeftoverPreviousFolderIsDeletedWhenAllThreeExist) {
    makeFile(previous() + u"/old.txt", "old");
    makeFile(data() + u"/new.txt", "new");
    makeFile(backup() + u"/old.txt", "old");

    EXPECT_EQ(GetDataFolder(), data());
    EXPECT_FALSE(isDir(previous()));
    EXPECT_EQ(ReadTextFile(data() + u"/new.txt"), u"new"_s);
    EXPECT_EQ(ReadTextFile(backup() + u"/old.txt"), u"old"_s);
    EXPECT_FALSE(logged());
}

// Without a backup, previous and data are both left untouched. The loop calls GetDataFolder twice
// to show that a second start changes nothing either.
TEST_F(DataFolder, PreviousAndDataWithoutBackupStayAsTheyAre) {
    makeFile(previous() + u"/old.txt", "old");
    makeFile(data() + u"/new.txt", "new");
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(GetDataFolder(), data());
        EXPECT_EQ(ReadTextFile(previous() + u"/old.txt"), u"old"_s);
        EXPECT_FALSE(QFileInfo::exists(data() + u"/old.txt"));
        EXPECT_FALSE(isDir(backup()));
    }
    EXPECT_FALSE(logged());
}

// GetDataFolder only computes the path. The folder appears only on CreateDataFolder, with
// owner-only mode 0700.
TEST_F(DataFolder, WithoutPreviousFolderOnlyTheDataFolderIsCreated) {
    EXPECT_EQ(GetDataFolder(), data());
    EXPECT_FALSE(isDir(data()));
    EXPECT_EQ(CreateDataFolder(), data());
    EXPECT_TRUE(isDir(data()));
    EXPECT_EQ(UnixMode(data()), 0700);
    EXPECT_FALSE(isDir(backup()));
    EXPECT_FALSE(logged());
}

// The AppDir setting is the target even with a trailing slash, which the returned path lacks, and
// the default data folder is not created.
TEST_F(DataFolder, AppDirSettingIsTheMigrationTarget) {
    makeFile(previous() + u"/db.sqlite", "data");
    const QString custom = fDir.file(u"jinde/data"_s);
    SetLocalSeting(u"AppDir"_s, custom + u'/');

    EXPECT_EQ(GetDataFolder(), custom);
    EXPECT_EQ(ReadTextFile(custom + u"/db.sqlite"), u"data"_s);
    EXPECT_FALSE(isDir(data()));
}

// An existing backup blocks moving previous there. The call throws after the copy into data is
// made, so previous stays. The next call finds all three folders and deletes previous as a
// leftover, keeping the older backup.
TEST_F(DataFolder, BackupInTheWayFailsNowAndIsCleanedUpAtTheNextStart) {
    makeFile(previous() + u"/db.sqlite", "data");
    makeFile(backup() + u"/older.txt", "older");

    EXPECT_THROW(GetDataFolder(), TavernicaError);
    EXPECT_EQ(ReadTextFile(data() + u"/db.sqlite"), u"data"_s);
    EXPECT_TRUE(isDir(previous()));
    EXPECT_FALSE(logged());

    EXPECT_EQ(GetDataFolder(), data());
    EXPECT_FALSE(isDir(previous()));
    EXPECT_EQ(ReadTextFile(backup() + u"/older.txt"), u"older"_s);
}

// PrepareDataFolder turns the same failure into false and exactly one error box naming the
// previous folder. The next call succeeds without showing another box.
TEST_F(DataFolder, AFailedMigrationAtStartShowsTheErrorBoxOnce) {
    makeFile(previous() + u"/db.sqlite", "data");
    makeFile(backup() + u"/older.txt", "older");
    MessageRecorder boxes;

    EXPECT_FALSE(PrepareDataFolder());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].first, MessageKind::Error);
    EXPECT_TRUE(boxes.messages[0].second.contains(previous()))
        << boxes.messages[0].second.toStdString();

    EXPECT_TRUE(PrepareDataFolder()); // the next start finishes the migration
    EXPECT_EQ(boxes.messages.size(), 1u);
}
