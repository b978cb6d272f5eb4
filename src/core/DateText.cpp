/*
 * Writes and reads the date and time texts of the protocol and the regional text of the log.
 * Output joins DatePart and TimePart with two-digit fields. ISOStrToDate beeps through a
 * replaceable handler and returns 0 on a bad date, while StrToTime throws ConvertError.
 * ISOStrToDateTime adds the two, so a bad date leaves only the time and a bad time throws.
 */
#include "core/DateText.h"

#include "core/Errors.h"
#include "core/Regional.h"

#include <QStringList>
#include <cmath>

namespace {

std::function<void()>& beepHandler() {
    // The default handler does nothing, so a bad date is silent until SetBeepHandler installs one.
    static std::function<void()> handler = [] {};
    return handler;
}

void beep() {
    beepHandler()();
}

// value is 0..99: months, days and the parts of a time.
void appendTwoDigits(QString& text, int value) {
    // Correct only for 0..99: 7 gives "07" and 12 gives "12".
    const char16_t digits[2] = {char16_t(u'0' + value / 10), char16_t(u'0' + value % 10)};
    text.append(QStringView(digits, 2));
}

void appendTime(QString& text, const QTime& time) {
    appendTwoDigits(text, time.hour());
    text += u':';
    appendTwoDigits(text, time.minute());
    text += u':';
    appendTwoDigits(text, time.second());
}

} // namespace

void SetBeepHandler(std::function<void()> handler) {
    // An empty function is replaced by the no-op, so beep() never calls an empty std::function,
    // which would throw bad_function_call.
    beepHandler() = handler ? std::move(handler) : [] {};
}

QString DateToISOStr(TDateTime value) {
    const QDate date = DatePart(value);
    // The year is not padded: year 999 gives "999", not "0999".
    QString text = QString::number(date.year());
    text.reserve(20);
    text += u'-';
    appendTwoDigits(text, date.month());
    text += u'-';
    appendTwoDigits(text, date.day());
    return text;
}

QString TimeToISOStr(TDateTime value) {
    QString text;
    text.reserve(8);
    appendTime(text, TimePart(value));
    return text;
}

QString DateTimeToISOStr(TDateTime value) {
    QString text = DateToISOStr(value);
    text += u' ';
    appendTime(text, TimePart(value));
    return text;
}

TDateTime ISOStrToDate(QStringView text) {
    // Text shorter than 8 characters gives 0 without a beep.
    if (text.size() < 8)
        return 0;
    QStringView rest = text;
    // Returns the text before the next separator and moves rest past it; with no separator it
    // returns all of rest and leaves rest empty.
    auto takeUntil = [&rest](QChar separator) {
        const qsizetype at = rest.indexOf(separator);
        const QStringView part = at < 0 ? rest : rest.left(at);
        rest = at < 0 ? QStringView() : rest.mid(at + 1);
        return part;
    };
    // A missing "-" leaves an empty year, which is not a number.
    const qsizetype firstDash = rest.indexOf(u'-');
    const QStringView yearText = firstDash < 0 ? QStringView() : takeUntil(u'-');
    const QStringView monthText = takeUntil(u'-');
    // The day stops at the first space, so a time after it stays in rest and is ignored here.
    const QStringView dayText = takeUntil(u' ');
    int year = 0, month = 0, day = 0;
    if (!TryStrToInt(yearText, year) || !TryStrToInt(monthText, month) ||
        !TryStrToInt(dayText, day)) {
        beep();
        return 0;
    }
    // A date of year, month and day all zero gives 0, the no-date value, without a beep.
    if (year == 0 && month == 0 && day == 0)
        return 0;
    TDateTime result = 0;
    // Rejects a year below 1 or a day the month lacks, such as day 30 of month 2.
    if (!TryEncodeDate(year, month, day, result)) {
        beep();
        return 0;
    }
    return result;
}

TDateTime StrToTime(QStringView text) {
    // Trimmed text is split on the regional separator; with two parts the seconds default to "0".
    const QStringList parts = text.trimmed().toString().split(Regional().timeSeparator);
    auto fail = [&text]() -> TDateTime {
        throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    };
    if (parts.size() < 2 || parts.size() > 3)
        return fail();
    QString secondsText = parts.size() == 3 ? parts[2] : QStringLiteral("0");
    int msec = 0;
    // The digits after the dot are read as a whole number of milliseconds in 0..999 and cut off
    // before the seconds are read.
    const qsizetype dot = secondsText.indexOf(u'.');
    if (dot >= 0) {
        if (!TryStrToInt(secondsText.mid(dot + 1), msec) || msec < 0 || msec > 999)
            return fail();
        secondsText.truncate(dot);
    }
    int hours = 0, minutes = 0, seconds = 0;
    if (!GetStrIsInt(parts[0]) || !GetStrIsInt(parts[1]) || !GetStrIsInt(secondsText) ||
        !TryStrToInt(parts[0], hours) || !TryStrToInt(parts[1], minutes) ||
        !TryStrToInt(secondsText, seconds))
        return fail();
    // Each field is range-checked, so hour 24 or minute 60 throws.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return fail();
    return EncodeTime(hours, minutes, seconds, msec);
}

TDateTime ISOStrToDateTime(QStringView text) {
    if (text.isEmpty())
        return 0;
    // The date parse gets the whole text; its day part stops at the space.
    const TDateTime date = ISOStrToDate(text);
    const qsizetype space = text.indexOf(u' ');
    // With no space the whole text goes to StrToTime, which throws unless it reads as a time.
    return date + StrToTime(space < 0 ? text : text.mid(space + 1));
}

TDateTime GetTimeMinute(Extended minutes) {
    int hours = 0;
    // Whole hours are split off first: 135 minutes gives hours 2 and minutes 15.
    if (minutes >= 60) {
        hours = static_cast<int>(std::floor(minutes / 60));
        minutes -= 60 * static_cast<Extended>(hours);
    }
    // From one minute up, the minutes are rounded with RoundToEven and seconds are dropped, so
    // 15.4 gives 2:15:00. Below one minute, the fraction becomes seconds: 0.5 gives 30 seconds.
    if (minutes >= 1)
        return EncodeTime(hours, static_cast<int>(RoundToEven(minutes)), 0);
    return EncodeTime(hours, 0, static_cast<int>(RoundToEven(minutes * 60)));
}

QString RegionalDateTimeText(TDateTime value) {
    // Goes through QDateTime so that the regional Qt format strings can be applied.
    const QDateTime moment = FromDateTime(value);
    const RegionalSettings& regional = Regional();
    return moment.date().toString(regional.shortDateFormat) + u' ' +
           moment.time().toString(regional.longTimeFormat);
}
