#pragma once

#include <QString>

// The system's number, currency, date and time formats, built once at start.
// Nothing else hard-codes a separator: tests switch this object to prove it.
struct RegionalSettings {
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString currencyString;
    bool currencyBefore = false; // "Kč 25" instead of "25 Kč"
    bool currencySpace = true;   // a space between amount and currency
    QChar timeSeparator;
    QString shortDateFormat; // Qt date format pattern
    QString longTimeFormat;  // Qt time format pattern

    static RegionalSettings czech();
    static RegionalSettings english();
};

const RegionalSettings& Regional();
void SetRegional(const RegionalSettings& settings);
