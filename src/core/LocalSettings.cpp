#include "core/LocalSettings.h"

#include "core/Errors.h"
#include "core/Log.h"
#include "core/NumberText.h"
#include "core/SupportLibrary.h"
#include "platform/ProfileFile.h"
#include "platform/StorePlaces.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr QStringView kSection = u"Seting";

std::function<int()>& currentPrinterIndex() {
    static std::function<int()> source;
    return source;
}

QVariant defaultPort() {
    return GetDefaultLocalAPIPort();
}

// A terminal of its own settings home ($TAVERNICA_HOME) has its own data folder there: two
// terminals on one machine never share a journal or a print queue.
QVariant defaultAppDir() {
    const QString home = qEnvironmentVariable("TAVERNICA_HOME");
    if (!home.isEmpty())
        return QString(home + u"/Tavernica");
    return QString(qEnvironmentVariable("HOME") + u"/Tavernica");
}

QVariant currentPrinter() {
    return currentPrinterIndex() ? currentPrinterIndex()() : 0;
}

using enum SettingType;

const SettingDef kSettings[] = {
    {.key = u"Server", .type = Text, .text = u"127.0.0.1"},
    {.key = u"Port", .type = Integer, .computed = defaultPort},
    {.key = u"AppDir", .type = Text, .computed = defaultAppDir},
    {.key = u"DisplayZoom", .type = Integer, .number = 50},
    {.key = u"DisplayLayoutZoom", .type = Integer, .number = 50},
    {.key = u"EnableMap", .type = Boolean},
    {.key = u"EnableSpeedPayment", .type = Boolean},
    {.key = u"EnableMoveOpenedOrder", .type = Boolean},
    {.key = u"KitchenProduction", .type = Boolean},
    {.key = u"ForceBonPrint", .type = Boolean},
    {.key = u"OtherProductsPrintBons", .type = Boolean},
    {.key = u"GroupProductsInPrintBons", .type = Boolean, .number = 1},
    {.key = u"WindowMode", .type = Boolean},
    {.key = u"BonCounter", .type = Boolean},
    {.key = u"BonNumber", .type = Integer},
    {.key = u"BonNote", .type = Text},
    {.key = u"PrintTicketWidth", .type = Integer, .number = 80},
    {.key = u"PrintTicketMargin", .type = Integer, .number = 3},
    {.key = u"PrintFontSize", .type = Integer},
    {.key = u"BillsPrinter", .type = Text},
    {.key = u"BillsPrinterIndex", .type = Integer, .computed = currentPrinter},
    {.key = u"BonsPrinter", .type = Text},
    {.key = u"BonsPrinterIndex", .type = Integer, .computed = currentPrinter},
    {.key = u"BonsOtherProductsPrinter", .type = Text},
    {.key = u"BonsOtherProductsPrinterIndex", .type = Integer, .computed = currentPrinter},
    {.key = u"EscPosPrinters", .type = Text},
    {.key = u"EscPosCashDrawer", .type = Boolean, .number = 0},
    {.key = u"PrintWithSlip", .type = Boolean},
    {.key = u"LogoutAfterDeadline", .type = Boolean},
    // The keyboard on the screen for text fields; off for a till with a keyboard of its own.
    {.key = u"TouchKeyboard", .type = Boolean, .number = 1},
    // Logs in Windows-1250 for older tools that read them; UTF-8 otherwise.
    {.key = u"LogWindows1250", .type = Boolean, .number = 0},
    // The server this till belongs to (its identity and restaurant), kept with "Server" once
    // the terminal registered there: it is not exchanged for another unasked.
    {.key = u"ServerId", .type = Text},
    {.key = u"ServerRestaurant", .type = Text},
    // The server refuses a day closing by a user who is not a manager.
    {.key = u"DeadlineManagersOnly", .type = Boolean},
    // Kitchen and other tickets this terminal printed since its last day closing.
    {.key = u"KitchenTicketsPrinted", .type = Integer},
    {.key = u"OtherTicketsPrinted", .type = Integer},
    // Named in the notice of a restaurant without staff.
    {.key = u"AdministrationAddress", .type = Text, .text = u"https://admin.tavernica.cz"},
    // The update service: "https://", or "http://" to a loopback address for tests. No
    // default: an installation names its own.
    {.key = u"UpdateServer", .type = Text},
    // Base64 Ed25519 key the update packages must be signed with; none: nothing installs.
    {.key = u"UpdatePublicKey", .type = Text},
};

ProfileFile settingsFile() {
    return ProfileFile(SettingsFilePath());
}

// The stored text, or a null text when the key is absent.
QString storedText(const QString& key) {
    return settingsFile().ReadString(kSection, key, QString());
}

void write(const QString& key, const QString& value) {
    const ProfileFile file = settingsFile();
    // The per-user folder does not exist before the first setting is kept.
    if (!QDir().mkpath(QFileInfo(file.Path()).absolutePath()) ||
        !file.WriteString(kSection, key, value))
        Log(QStringLiteral("Nastavení %1 se nepodařilo uložit do %2").arg(key, file.Path()));
}

void requireType(QStringView key, SettingType type) {
    if (SettingDefinition(key).type != type)
        throw TavernicaError(QStringLiteral("Nastavení %1 má jiný typ").arg(key));
}

} // namespace

QString SettingsFilePath() {
    return ChooseSettingsFile(TStorePlaces::FromSystem(), CanWriteFile);
}

QString SettingsFileTrouble() {
    const ProfileFile file = settingsFile();
    const QString damage = file.Damage();
    if (damage.isEmpty())
        return {};
    return QStringLiteral("Soubor nastavení %1 je poškozený (%2). Terminál pracuje s výchozími "
                          "hodnotami toho, co z něj nelze přečíst; složka dat je %3.")
        .arg(file.Path(), damage,
             GetLocalSeting(QStringLiteral("AppDir"), SettingDefault(u"AppDir").toString()));
}

QString GetLocalSeting(const QString& aKey, const QString& aDefault) {
    return settingsFile().ReadString(kSection, aKey, aDefault);
}

int GetLocalSeting(const QString& aKey, int aDefault) {
    int value = 0;
    return TryStrToInt(storedText(aKey), value) ? value : aDefault;
}

bool GetLocalSeting(const QString& aKey, bool aDefault) {
    int value = 0;
    return TryStrToInt(storedText(aKey), value) ? value != 0 : aDefault;
}

void SetLocalSeting(const QString& aKey, const QString& aValue) {
    write(aKey, aValue);
}

void SetLocalSeting(const QString& aKey, int aValue) {
    write(aKey, QString::number(aValue));
}

void SetLocalSeting(const QString& aKey, bool aValue) {
    write(aKey, BooleanToStrInt(aValue));
}

std::span<const SettingDef> SettingsTable() {
    return kSettings;
}

const SettingDef& SettingDefinition(QStringView aKey) {
    const auto found =
        std::find_if(std::begin(kSettings), std::end(kSettings), [aKey](const SettingDef& def) {
            return def.key.compare(aKey, Qt::CaseInsensitive) == 0;
        });
    if (found == std::end(kSettings))
        throw TavernicaError(QStringLiteral("Neznámé nastavení %1").arg(aKey));
    return *found;
}

QVariant SettingDefault(QStringView aKey) {
    const SettingDef& def = SettingDefinition(aKey);
    if (def.computed)
        return def.computed();
    switch (def.type) {
    case Text:
        return def.text.toString();
    case Integer:
        return def.number;
    case Boolean:
        return def.number != 0;
    }
    return {};
}

QString GetLocalSetingText(const QString& aKey) {
    requireType(aKey, Text);
    return GetLocalSeting(aKey, SettingDefault(aKey).toString());
}

int GetLocalSetingInt(const QString& aKey) {
    requireType(aKey, Integer);
    return GetLocalSeting(aKey, SettingDefault(aKey).toInt());
}

bool GetLocalSetingBool(const QString& aKey) {
    requireType(aKey, Boolean);
    return GetLocalSeting(aKey, SettingDefault(aKey).toBool());
}

void SetCurrentPrinterIndexSource(std::function<int()> aSource) {
    currentPrinterIndex() = std::move(aSource);
}

int ReadClampedZoom(const QString& aKey) {
    const int stored = GetLocalSetingInt(aKey);
    const int zoom = std::clamp(stored, 1, 100);
    if (zoom != stored)
        SetLocalSeting(aKey, zoom);
    return zoom;
}
