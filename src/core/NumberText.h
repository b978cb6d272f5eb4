#pragma once

#include <QString>

// Money, counts and VAT rates.
using Extended = long double;

// Nearest integer, ties to even.
Extended RoundToEven(Extended value);

// Integers: optional sign, then decimal digits, or hexadecimal after "0x" or "$".
bool TryStrToInt(QStringView text, int& result);
int StrToInt(QStringView text); // throws ConvertError

bool GetStrIsInt(QStringView text);
bool GetStrIsFloat(QStringView text);

// Regional decimals: the client's decimal text form, both ways.
bool TryStrToFloat(QStringView text, Extended& result);
Extended StrToFloat(QStringView text); // throws ConvertError
QString FloatToStr(Extended value);

Extended MyStrToFloat(QStringView text);
QString FloatToSaveStr(Extended value);
QString BooleanToStrInt(bool value);

QString DisplayPrice(Extended price);
QString DisplayCounts(Extended count);

// General number format (up to 15 significant digits) with the given separator.
QString FormatGeneral(Extended value, QChar decimalSeparator);
