/*
 * Checks the machine store. Its path comes from TAVERNICA_MACHINE_STORE with a fixed default, and
 * values are read and written by key. The file is kept at mode 0600 whether a write creates it or
 * finds it with wider permissions. A write to a path that cannot be created leaves nothing to read
 * back.
 */
#include "platform/MachineStore.h"

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the permission bits, including set-id and sticky, or 0 when stat fails.
unsigned modeBits(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

TEST(MachineStore, PathComesFromTheEnvironment) {
    {
        ScopedEnv store("TAVERNICA_MACHINE_STORE", u"/tmp/elsewhere.ini"_s);
        EXPECT_EQ(MachineStorePath(), u"/tmp/elsewhere.ini"_s);
    }
    // Without a value for the variable, the fixed default path is used.
    ScopedEnv unset("TAVERNICA_MACHINE_STORE", QString());
    EXPECT_EQ(MachineStorePath(), u"/var/lib/tavernica/machine.ini"_s);
}

TEST(MachineStore, CreatedOwnerOnlyByTheFirstWrite) {
    ScopedWorkDir dir;
    // The lib/tavernica folders are not made beforehand, and reading before any write gives an
    // empty string.
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"lib/tavernica/machine.ini"_s));
    EXPECT_EQ(ReadMachineValue(u"ApiKey"_s), QString());

    WriteMachineValue(u"ApiKey"_s, u"tajný-klíč"_s);
    WriteMachineValue(u"ApiLogin"_s, u"bar1"_s);
    // The key is matched without regard to case.
    EXPECT_EQ(ReadMachineValue(u"apikey"_s), u"tajný-klíč"_s);
    EXPECT_EQ(ReadMachineValue(u"ApiLogin"_s), u"bar1"_s);
    EXPECT_EQ(ReadMachineValue(u"ApplicationKey"_s), QString());
    EXPECT_EQ(modeBits(MachineStorePath()), 0600u);
}

TEST(MachineStore, WriteTightensAnExistingFile) {
    ScopedWorkDir dir;
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"machine.ini"_s));
    QFile file(MachineStorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tavernica]\r\nApiLogin=bar1\r\n");
    file.close();
    // Wider permissions are set first, so the write must narrow them.
    ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0644), 0);

    WriteMachineValue(u"ApiKey"_s, u"k"_s);
    EXPECT_EQ(modeBits(MachineStorePath()), 0600u);
    // The write keeps the key already in the file.
    EXPECT_EQ(ReadMachineValue(u"ApiLogin"_s), u"bar1"_s);
}

TEST(MachineStore, UnwritableStoreDropsTheValue) {
    ScopedWorkDir dir;
    QFile blocker(dir.file(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // blocker is a plain file, so no folder of that name can hold machine.ini.
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"blocker/machine.ini"_s));
    WriteMachineValue(u"ApiKey"_s, u"k"_s);
    EXPECT_EQ(ReadMachineValue(u"ApiKey"_s), QString());
}
