/*
 * Checks where the settings file and the machine store are placed, given a TStorePlaces and a
 * writability test. It also checks how ConfigHome follows XDG_CONFIG_HOME and HOME, and which
 * paths CanWriteFile accepts.
 */
#include "platform/StorePlaces.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// TavernicaHome and MachineStore stay unset here, so the choosers must fall back on the other
// folders.
TStorePlaces Places() {
    TStorePlaces places;
    places.ConfigHome = u"/home/obsluha/.config"_s;
    places.ProgramFolder = u"/opt/tavernica"_s;
    places.SystemStore = u"/var/lib/tavernica/machine.ini"_s;
    return places;
}

// Writable only under the given folders, as for a user who is not root.
TWritableTest WritableUnder(QStringList folders) {
    // A folder matches only with a slash after it; the empty entry in the root list therefore
    // matches every absolute path, since "" plus '/' is "/".
    return [folders](const QString& file) {
        for (const QString& folder : folders)
            if (file.startsWith(folder + u'/'))
                return true;
        return false;
    };
}

} // namespace

TEST(StorePlaces, SettingsAndMachineStoreFallBackToTheUsersOwnFiles) {
    const auto user = WritableUnder({u"/home/obsluha"_s});
    const auto root = WritableUnder({u"/"_s, u""_s});
    TStorePlaces places = Places();
    EXPECT_EQ(ChooseSettingsFile(places, user), u"/home/obsluha/.config/tavernica/Tavernica.ini"_s);
    EXPECT_EQ(ChooseSettingsFile(places, root), u"/opt/tavernica/Tavernica.ini"_s);
    EXPECT_EQ(ChooseMachineStore(places, user), u"/home/obsluha/.config/tavernica/machine.ini"_s);
    EXPECT_EQ(ChooseMachineStore(places, root), u"/var/lib/tavernica/machine.ini"_s);

    // Once both explicit places are set, they win for either writability.
    places.TavernicaHome = u"/srv/pokladna"_s;
    places.MachineStore = u"/srv/pokladna/machine.ini"_s;
    for (const auto& writable : {user, root}) {
        EXPECT_EQ(ChooseSettingsFile(places, writable), u"/srv/pokladna/Tavernica.ini"_s);
        EXPECT_EQ(ChooseMachineStore(places, writable), u"/srv/pokladna/machine.ini"_s);
    }
}

TEST(StorePlaces, TheConfigHomeFollowsTheBaseDirectoryRules) {
    ScopedEnv home("HOME", u"/home/obsluha"_s);
    // An absolute XDG_CONFIG_HOME is used as given; an empty or relative one falls back on HOME
    // plus /.config, as the XDG base directory rules ask.
    const std::pair<QString, QString> cases[] = {
        {u"/srv/config"_s, u"/srv/config"_s},
        {QString(), u"/home/obsluha/.config"_s},
        {u"relative/config"_s, u"/home/obsluha/.config"_s},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(TStorePlaces::FromSystem().ConfigHome, expected) << xdg.toStdString();
    }
}

TEST(StorePlaces, AFileIsWritableWhereItCanBeCreatedOrReplaced) {
    ScopedWorkDir dir;
    QFile blocker(dir.file(u"soubor"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"složka"_s));
    // Missing parent folders count as creatable, but a path through a regular file, or one naming
    // a folder, is not writable.
    const std::pair<QString, bool> cases[] = {
        {dir.file(u"soubor"_s), true},
        {dir.file(u"nový.ini"_s), true},
        {dir.file(u"a/b/c/machine.ini"_s), true},
        {dir.file(u"soubor/machine.ini"_s), false},
        {dir.file(u"složka"_s), false},
    };
    for (const auto& [path, writable] : cases)
        EXPECT_EQ(CanWriteFile(path), writable) << path.toStdString();
}
