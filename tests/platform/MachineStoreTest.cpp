#include "platform/MachineStore.h"

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

unsigned modeBits(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

TEST(MachineStore, PathComesFromTheEnvironment) {
    {
        ScopedEnv store("TAVERNICA_MACHINE_STORE", u"/tmp/elsewhere.ini"_qs);
        EXPECT_EQ(MachineStorePath(), u"/tmp/elsewhere.ini"_qs);
    }
    ScopedEnv unset("TAVERNICA_MACHINE_STORE", QString());
    EXPECT_EQ(MachineStorePath(), u"/var/lib/tavernica/machine.ini"_qs);
}

TEST(MachineStore, CreatedOwnerOnlyByTheFirstWrite) {
    ScopedWorkDir dir;
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"lib/tavernica/machine.ini"_qs));
    EXPECT_EQ(ReadMachineValue(u"ApiKey"_qs), QString());

    WriteMachineValue(u"ApiKey"_qs, u"tajný-klíč"_qs);
    WriteMachineValue(u"ApiLogin"_qs, u"bar1"_qs);
    EXPECT_EQ(ReadMachineValue(u"apikey"_qs), u"tajný-klíč"_qs);
    EXPECT_EQ(ReadMachineValue(u"ApiLogin"_qs), u"bar1"_qs);
    EXPECT_EQ(ReadMachineValue(u"ApplicationKey"_qs), QString());
    EXPECT_EQ(modeBits(MachineStorePath()), 0600u);
}

TEST(MachineStore, WriteTightensAnExistingFile) {
    ScopedWorkDir dir;
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"machine.ini"_qs));
    QFile file(MachineStorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tavernica]\r\nApiLogin=bar1\r\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), 0644), 0);

    WriteMachineValue(u"ApiKey"_qs, u"k"_qs);
    EXPECT_EQ(modeBits(MachineStorePath()), 0600u);
    EXPECT_EQ(ReadMachineValue(u"ApiLogin"_qs), u"bar1"_qs);
}

TEST(MachineStore, UnwritableStoreDropsTheValue) {
    ScopedWorkDir dir;
    QFile blocker(dir.file(u"blocker"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"blocker/machine.ini"_qs));
    WriteMachineValue(u"ApiKey"_qs, u"k"_qs);
    EXPECT_EQ(ReadMachineValue(u"ApiKey"_qs), QString());
}
