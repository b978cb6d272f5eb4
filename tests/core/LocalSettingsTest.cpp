/*
 * Tests the per-terminal settings file: where it lives, the table of typed defaults, how stored
 * text reads as integers and booleans, writes going straight to the file, zoom clamping, misuse
 * errors and detection of a damaged file. The fixture points TAVERNICA_HOME at a scratch
 * directory, where the file is kept. It also fixes HOME so the real user's home plays no part.
 * Entries are under a [Seting] section with CRLF line ends. The machine-wide Registry store is
 * separate and set by its own variable.
 */
#include "core/LocalSettings.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class LocalSettings : public ::testing::Test {
protected:
    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    ScopedEnv fUserHome{"HOME", u"/home/obsluha"_s};

    QString iniPath() const { return fDir.file(u"Tavernica.ini"_s); }

    void writeIni(const QByteArray& content) const {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

} // namespace

TEST_F(LocalSettings, FileIsTavernicaIniInTheProgramFolderOrTheHomeOverride) {
    // With the override set the file is inside it; with it cleared the file falls back to the
    // application's directory.
    EXPECT_EQ(SettingsFilePath(), iniPath());
    ScopedEnv unset("TAVERNICA_HOME", QString());
    EXPECT_EQ(SettingsFilePath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(u"Tavernica.ini"_s));
}

TEST_F(LocalSettings, MissingFileGivesTheTableDefaultsAndCreatesNothing) {
    // Each key is read with the getter that matches its table type and compared with the expected
    // QVariant converted to that type.
    const std::pair<const char16_t*, QVariant> defaults[] = {
        {u"Server", u"127.0.0.1"_s},
        {u"Port", 3333},
        // In the settings home given: a terminal of its own has its own data.
        {u"AppDir", fDir.file(u"Tavernica"_s)},
        {u"DisplayZoom", 50},
        {u"DisplayLayoutZoom", 50},
        {u"EnableMap", false},
        {u"GroupProductsInPrintBons", true},
        {u"BonNumber", 0},
        {u"BonNote", QString()},
        {u"PrintTicketWidth", 80},
        {u"PrintTicketMargin", 3},
        // No built-in printer: a new till says it has none set up.
        {u"BillsPrinter", QString()},
        {u"BonsOtherProductsPrinterIndex", 0},
        {u"AdministrationAddress", u"https://admin.tavernica.cz"_s},
        // No built-in update service or key.
        {u"UpdateServer", QString()},
        {u"UpdatePublicKey", QString()},
        // No server of its own yet; anyone may close the day; no tickets printed yet.
        {u"ServerId", QString()},
        {u"TouchKeyboard", true},
        {u"DeadlineManagersOnly", false},
        {u"KitchenTicketsPrinted", 0},
        {u"OtherTicketsPrinted", 0},
    };
    for (const auto& [key, expected] : defaults) {
        const QString name = QString::fromUtf16(key);
        switch (SettingDefinition(name).type) {
        case SettingType::Text:
            EXPECT_EQ(GetLocalSetingText(name), expected.toString()) << name.toStdString();
            break;
        case SettingType::Integer:
            EXPECT_EQ(GetLocalSetingInt(name), expected.toInt()) << name.toStdString();
            break;
        case SettingType::Boolean:
            EXPECT_EQ(GetLocalSetingBool(name), expected.toBool()) << name.toStdString();
            break;
        }
    }
    // Every table entry needs a valid default, and the count must match the table, so adding or
    // removing a setting means changing 39.
    for (const SettingDef& def : SettingsTable())
        EXPECT_TRUE(SettingDefault(def.key).isValid()) << def.key.toString().toStdString();
    EXPECT_EQ(std::size(SettingsTable()), 39u);
    // Reading defaults must not create the file.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

// The printer-index defaults ask the hook on every read: changing current between reads changes
// the default, and a stored value takes precedence. ScopedReset removes the hook when the block
// ends.
TEST_F(LocalSettings, PrinterIndexDefaultsToTheCurrentPrinter) {
    {
        int current = 2;
        SetCurrentPrinterIndexSource([&current] { return current; });
        const ScopedReset removeHook([] { SetCurrentPrinterIndexSource({}); });
        EXPECT_EQ(GetLocalSetingInt(u"BillsPrinterIndex"_s), 2);
        current = 4;
        EXPECT_EQ(GetLocalSetingInt(u"BonsPrinterIndex"_s), 4);
        SetLocalSeting(u"BonsPrinterIndex"_s, 1);
        EXPECT_EQ(GetLocalSetingInt(u"BonsPrinterIndex"_s), 1);
    }
    // Without a source the default is the first printer.
    EXPECT_EQ(GetLocalSetingInt(u"BillsPrinterIndex"_s), 0);
}

TEST_F(LocalSettings, StoredTextsReadAsIntegersAndBooleans) {
    writeIni(
        "[Seting]\r\nPort=abc\r\nBonNumber=0x1F\r\nPrintFontSize=-4\r\nPrintTicketMargin=$10\r\n"
        "PrintTicketWidth=12.5\r\nDisplayZoom=\r\nenablemap=2\r\nWindowMode=yes\r\n"
        "GroupProductsInPrintBons=yes\r\nBonCounter=0\r\nLogoutAfterDeadline=-1\r\n");
    // Worked values: 0x1F gives 31 and $10 gives 16 as hex, and -4 keeps its sign. Text that is
    // not an integer, such as abc, 12.5 or empty, falls back to the default (3333, 80, 50).
    const std::pair<const char16_t*, int> integers[] = {
        {u"Port", 3333},           {u"BonNumber", 31},
        {u"PrintFontSize", -4},    {u"PrintTicketMargin", 16},
        {u"PrintTicketWidth", 80}, {u"DisplayZoom", 50},
    };
    for (const auto& [key, expected] : integers)
        EXPECT_EQ(GetLocalSetingInt(QString::fromUtf16(key)), expected)
            << QString::fromUtf16(key).toStdString();
    // Key lookup ignores case (enablemap), and any nonzero integer is true, -1 included. "yes"
    // does not count as true, as WindowMode shows; GroupProductsInPrintBons still reads true,
    // which is its default.
    const std::pair<const char16_t*, bool> booleans[] = {
        {u"EnableMap", true},   {u"WindowMode", false},         {u"GroupProductsInPrintBons", true},
        {u"BonCounter", false}, {u"LogoutAfterDeadline", true},
    };
    for (const auto& [key, expected] : booleans)
        EXPECT_EQ(GetLocalSetingBool(QString::fromUtf16(key)), expected)
            << QString::fromUtf16(key).toStdString();
    // A key that is present but empty is the empty text, not the default.
    EXPECT_EQ(GetLocalSeting(u"DisplayZoom"_s, u"x"_s), QString());
}

// Each set writes the file at once. Entries appear in the order they were first written, with
// booleans as 1 and 0.
TEST_F(LocalSettings, WritesGoStraightToTheFile) {
    SetLocalSeting(u"Port"_s, 4000);
    SetLocalSeting(u"EnableMap"_s, true);
    SetLocalSeting(u"WindowMode"_s, false);
    SetLocalSeting(u"BonNote"_s, u"Bez cibule, s čajem"_s);
    EXPECT_EQ(
        ReadTextFile(iniPath()),
        u"[Seting]\r\nPort=4000\r\nEnableMap=1\r\nWindowMode=0\r\nBonNote=Bez cibule, s čajem\r\n"_s);
    EXPECT_EQ(GetLocalSetingInt(u"Port"_s), 4000);
    EXPECT_TRUE(GetLocalSetingBool(u"EnableMap"_s));
    EXPECT_EQ(GetLocalSetingText(u"BonNote"_s), u"Bez cibule, s čajem"_s);
}

// A missing key gives the default 50 without creating the file. Stored values outside 1..100 are
// clamped, e.g. 0 and -7 become 1 and 250 becomes 100. The clamped value is written back, so a
// plain read afterwards sees it.
TEST_F(LocalSettings, ZoomIsClampedAndRewritten) {
    EXPECT_EQ(ReadClampedZoom(u"DisplayZoom"_s), 50);
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    const std::pair<int, int> cases[] = {{0, 1}, {-7, 1}, {250, 100}, {1, 1}, {100, 100}, {40, 40}};
    for (const auto& [stored, expected] : cases) {
        SetLocalSeting(u"DisplayLayoutZoom"_s, stored);
        EXPECT_EQ(ReadClampedZoom(u"DisplayLayoutZoom"_s), expected) << stored;
        EXPECT_EQ(GetLocalSetingInt(u"DisplayLayoutZoom"_s), expected) << stored;
    }
}

// An unknown key or a getter of the wrong type throws instead of giving a default. Lookup ignores
// case and returns the table's spelling.
TEST_F(LocalSettings, UnknownKeysAndWrongTypesAreProgrammingErrors) {
    EXPECT_THROW(GetLocalSetingInt(u"Nothing"_s), TavernicaError);
    EXPECT_THROW(GetLocalSetingBool(u"Port"_s), TavernicaError);
    EXPECT_EQ(SettingDefinition(u"enablemap").key, u"EnableMap");
}

// Missing machine-wide values read as empty text, and saving one key leaves the others empty.
TEST(Registry, MachineWideValuesReadEmptyWhenMissing) {
    ScopedWorkDir dir;
    ScopedEnv store("TAVERNICA_MACHINE_STORE", dir.file(u"machine.ini"_s));
    EXPECT_EQ(LoadRegistry(u"ApiLogin"_s), QString());
    SaveRegistry(u"ApiLogin"_s, u"pokladna"_s);
    EXPECT_EQ(LoadRegistry(u"ApiLogin"_s), u"pokladna"_s);
    EXPECT_EQ(LoadRegistry(u"ApiKey"_s), QString());
}

// A damaged settings file moves the data folder to its default: the waiter is told where.
TEST_F(LocalSettings, ADamagedFileIsToldWithTheDataFolderInUse) {
    EXPECT_TRUE(SettingsFileTrouble().isEmpty());
    writeIni("[Seting]\r\nAppDir=/data/tavernica\r\n");
    EXPECT_TRUE(SettingsFileTrouble().isEmpty());
    // The explicit length 28 keeps the zero bytes, which a plain C string would end at. These
    // bytes make the file count as damaged, and the message must name both the file and the
    // default data folder now in use.
    writeIni(QByteArray("[Seting]\r\nApp\0\0\0Dir=/data/tav", 28));
    const QString trouble = SettingsFileTrouble();
    EXPECT_TRUE(trouble.contains(iniPath())) << trouble.toStdString();
    EXPECT_TRUE(trouble.contains(fDir.file(u"Tavernica"_s))) << trouble.toStdString();
}
