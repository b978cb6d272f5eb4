#pragma once

#include <QDate>
#include <QDateTime>

// Days since 1899-12-30 with the time of day as the fraction; 0 means no date.
using TDateTime = double;

constexpr double kSecondsPerDay = 86400.0;

TDateTime EncodeDate(int year, int month, int day); // throws ConvertError when invalid
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hours, int minutes, int seconds, int msec = 0);
TDateTime ToDateTime(const QDateTime& value);
QDateTime FromDateTime(TDateTime value);
QDate DatePart(TDateTime value);
QTime TimePart(TDateTime value);
