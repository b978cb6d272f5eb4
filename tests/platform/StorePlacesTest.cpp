#include "platform/StorePlaces.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TStorePlaces Places() {
    TStorePlaces places;
    places.ConfigHome = u"/home/obsluha/.config"_qs;
    places.ProgramFolder = u"/opt/tavernica"_qs;
    places.SystemStore = u"/var/lib/tavernica/machine.ini"_qs;
    return places;
}

// Writable only under the given folders, as for a user who is not root.
TWritableTest WritableUnder(QStringList folders) {
    return [folders](const QString& file) {
        for (const QString& folder : folders)
            if (file.startsWith(folder + u'/'))
                return true;
        return false;
    };
}

} // namespace

TEST(StorePlaces, SettingsAndMachineStoreFallBackToTheUsersOwnFiles) {
    const auto user = WritableUnder({u"/home/obsluha"_qs});
    const auto root = WritableUnder({u"/"_qs, u""_qs});
    TStorePlaces places = Places();
    EXPECT_EQ(ChooseSettingsFile(places, user),
              u"/home/obsluha/.config/tavernica/Tavernica.ini"_qs);
    EXPECT_EQ(ChooseSettingsFile(places, root), u"/opt/tavernica/Tavernica.ini"_qs);
    EXPECT_EQ(ChooseMachineStore(places, user), u"/home/obsluha/.config/tavernica/machine.ini"_qs);
    EXPECT_EQ(ChooseMachineStore(places, root), u"/var/lib/tavernica/machine.ini"_qs);

    places.TavernicaHome = u"/srv/pokladna"_qs;
    places.MachineStore = u"/srv/pokladna/machine.ini"_qs;
    for (const auto& writable : {user, root}) {
        EXPECT_EQ(ChooseSettingsFile(places, writable), u"/srv/pokladna/Tavernica.ini"_qs);
        EXPECT_EQ(ChooseMachineStore(places, writable), u"/srv/pokladna/machine.ini"_qs);
    }
}

TEST(StorePlaces, TheConfigHomeFollowsTheBaseDirectoryRules) {
    ScopedEnv home("HOME", u"/home/obsluha"_qs);
    const std::pair<QString, QString> cases[] = {
        {u"/srv/config"_qs, u"/srv/config"_qs},
        {QString(), u"/home/obsluha/.config"_qs},
        {u"relative/config"_qs, u"/home/obsluha/.config"_qs},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(TStorePlaces::FromSystem().ConfigHome, expected) << xdg.toStdString();
    }
}

TEST(StorePlaces, AFileIsWritableWhereItCanBeCreatedOrReplaced) {
    ScopedWorkDir dir;
    QFile blocker(dir.file(u"soubor"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"složka"_qs));
    const std::pair<QString, bool> cases[] = {
        {dir.file(u"soubor"_qs), true},
        {dir.file(u"nový.ini"_qs), true},
        {dir.file(u"a/b/c/machine.ini"_qs), true},
        {dir.file(u"soubor/machine.ini"_qs), false},
        {dir.file(u"složka"_qs), false},
    };
    for (const auto& [path, writable] : cases)
        EXPECT_EQ(CanWriteFile(path), writable) << path.toStdString();
}
