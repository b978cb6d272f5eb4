#include "core/StoreAccess.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"
#include "core/Registry.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The start-up check, on folders that exist or are blocked by a file in the way (which
// stops root as well as anyone).
TEST(StoreAccess, TheWarningNamesWhatCannotBeKept) {
    ScopedWorkDir dir;
    QFile blocker(dir.file(u"soubor"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString good = dir.file(u"nová/složka"_s);
    const QString bad = dir.file(u"soubor/složka"_s);
    const struct {
        QString home, store;
        bool settings, registration;
    } cases[] = {
        {good, good + u"/machine.ini", true, true},
        {good, bad + u"/machine.ini", true, false},
        {bad, good + u"/machine.ini", false, true},
        {bad, bad + u"/machine.ini", false, false},
    };
    for (const auto& c : cases) {
        ScopedEnv home("TAVERNICA_HOME", c.home);
        ScopedEnv store("TAVERNICA_MACHINE_STORE", c.store);
        const TStoreAccess access = CheckStoreAccess();
        EXPECT_EQ(access.Settings, c.settings);
        EXPECT_EQ(access.Registration, c.registration);
        const QString warning = StoreAccessWarning(access);
        EXPECT_EQ(warning.isEmpty(), c.settings && c.registration) << warning.toStdString();
        EXPECT_EQ(warning.contains(c.store), !c.registration) << warning.toStdString();
        EXPECT_EQ(warning.contains(u"registraci"_s), !c.registration);
        EXPECT_EQ(warning.contains(SettingsFilePath()), !c.settings) << warning.toStdString();
    }
}

// A store whose folder does not exist yet is created by the first value; one that cannot
// be written is noted in the log instead of being dropped silently.
TEST(StoreAccess, ValuesGoToNewFoldersAndFailuresAreLogged) {
    ScopedWorkDir dir;
    {
        ScopedEnv home("TAVERNICA_HOME", dir.file(u"config/tavernica"_s));
        ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"lib/machine.ini"_s));
        SetLocalSeting(u"Server"_s, u"127.0.0.5"_s);
        SaveRegistry(u"ApiLogin"_s, u"bar1"_s);
        EXPECT_EQ(GetLocalSetingText(u"Server"_s), u"127.0.0.5"_s);
        EXPECT_EQ(LoadRegistry(u"ApiLogin"_s), u"bar1"_s);
    }
    QFile blocker(dir.file(u"soubor"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv home("TAVERNICA_HOME", dir.file(u"soubor/x"_s));
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"soubor/machine.ini"_s));
    SetLocalSeting(u"Server"_s, u"127.0.0.6"_s);
    SaveRegistry(u"ApiKey"_s, u"tajné"_s);
    const QStringList log = ReadLogLines();
    EXPECT_EQ(log.filter(u"Nastavení Server se nepodařilo uložit"_s).size(), 1);
    EXPECT_EQ(log.filter(u"Hodnotu ApiKey se nepodařilo uložit"_s).size(), 1);
    EXPECT_FALSE(log.join(u'\n').contains(u"tajné"_s));
}
