#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <span>

// The terminal's own settings: section "Seting" of "Tavernica.ini" in $TAVERNICA_HOME; else
// in the program's folder when it can be written there (a portable install); else in
// $XDG_CONFIG_HOME/tavernica (~/.config/tavernica). Every read and write goes to the file;
// failures never reach the caller (a read gives the default, a failed write leaves the file
// as it was and is logged).
QString SettingsFilePath();

// What the waiter must be told of a damaged settings file (the terminal runs on the defaults
// for what it cannot read, the data folder among them); empty for a sound file.
QString SettingsFileTrouble();

QString GetLocalSeting(const QString& aKey, const QString& aDefault);
// Decimal with an optional sign, or hexadecimal after "0x" or "$"; anything else: the default.
int GetLocalSeting(const QString& aKey, int aDefault);
// The stored integer is non-zero; the default when it is not an integer.
bool GetLocalSeting(const QString& aKey, bool aDefault);
// A character literal would silently pick the Boolean overload.
QString GetLocalSeting(const QString& aKey, const char* aDefault) = delete;

void SetLocalSeting(const QString& aKey, const QString& aValue);
void SetLocalSeting(const QString& aKey, int aValue);  // in decimal
void SetLocalSeting(const QString& aKey, bool aValue); // "1" or "0"
void SetLocalSeting(const QString& aKey, const char* aValue) = delete;

enum class SettingType { Text, Integer, Boolean };

// One row of the table of every setting the program reads, the only place of the defaults.
struct SettingDef {
    QStringView key;
    SettingType type;
    QStringView text = {};            // default of a text
    int number = 0;                   // default of an integer; 1 or 0 for a Boolean
    QVariant (*computed)() = nullptr; // a default known only at the moment of the read
};

std::span<const SettingDef> SettingsTable();
// Throws TavernicaError for a key that is not in the table.
const SettingDef& SettingDefinition(QStringView aKey);
QVariant SettingDefault(QStringView aKey);

// Reads with the table's default; throw TavernicaError for an unknown key or the wrong type.
QString GetLocalSetingText(const QString& aKey);
int GetLocalSetingInt(const QString& aKey);
bool GetLocalSetingBool(const QString& aKey);

// The print layer tells which printer is current: the default of the printer index keys.
// Without it the default is 0.
void SetCurrentPrinterIndexSource(std::function<int()> aSource);

// A zoom setting in 1..100; a stored value outside is rewritten as the nearest bound.
int ReadClampedZoom(const QString& aKey);
