#pragma once

#include <QString>
#include <QStringList>

enum TypeStringPad { spLeft = 0, spRight = 1 };

QString StringPad(const QString& text, const QString& pad, int length, TypeStringPad padType);
void StringDivide(const QString& text, const QString& separator, QStringList& list);

// "RRGGBB" (optionally "#RRGGBB") as the colour value 0x00BBGGRR; throws ConvertError.
int GetRGBStringAsColor(const QString& text);

// The text through an 8-bit code page and back: 1250 (the system's) or 20127 (US-ASCII,
// where accented letters lose their accents).
QString StringToEncoding(const QString& text, int codePage);
