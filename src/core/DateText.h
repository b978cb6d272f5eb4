#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"

#include <QString>
#include <functional>

// The ISO-like date texts of the server protocol.
QString DateToISOStr(TDateTime value);
QString TimeToISOStr(TDateTime value);
QString DateTimeToISOStr(TDateTime value);
TDateTime ISOStrToDate(QStringView text);     // beeps and gives 0 on a bad date
TDateTime ISOStrToDateTime(QStringView text); // throws ConvertError on a bad time

// A time of day in the regional format: hours, minutes and optional seconds.
TDateTime StrToTime(QStringView text); // throws ConvertError

// A duration of that many minutes as a day fraction.
TDateTime GetTimeMinute(Extended minutes);

// The regional short date and long time, as the error log writes them.
QString RegionalDateTimeText(TDateTime value);

// Seam for the standard message beep of ISOStrToDate.
void SetBeepHandler(std::function<void()> handler);
