#pragma once

#include <QString>

// The terminal's device identity: 43 characters of upper-case Base64 of the MD5 of the
// installation key (registry value ApplicationKey, created on first use) and the computer's
// SMBIOS identifiers. Computed afresh on every call.
QString LoadDeviceID();

// MD5 as 32 upper-case hexadecimal characters, of the first n bytes of the text's UTF-16LE
// encoding where n is its number of characters (n bytes, not 2n: the identity depends on it).
QString CryptMD5(const QString& aText);

// `aLength` characters drawn uniformly from letters and digits; empty for 0 or less.
QString GetRandomChars(int aLength);
