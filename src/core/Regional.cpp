/*
 * Keeps one RegionalSettings object for the process, starting with the Czech set. Regional()
 * returns a reference to it, and SetRegional overwrites it in place, so a reference taken earlier
 * sees the new values.
 */
#include "core/Regional.h"

namespace {
RegionalSettings& current() {
    // Built on the first call of either function, so it exists even when first used during another
    // file's static initialisation.
    static RegionalSettings settings = RegionalSettings::czech();
    return settings;
}
} // namespace

RegionalSettings RegionalSettings::czech() {
    RegionalSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = u' ';
    s.currencyString = QStringLiteral("Kč");
    s.currencyBefore = false;
    s.currencySpace = true;
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("d.M.yyyy");
    s.longTimeFormat = QStringLiteral("H:mm:ss");
    return s;
}

RegionalSettings RegionalSettings::english() {
    RegionalSettings s;
    s.decimalSeparator = u'.';
    s.thousandSeparator = u',';
    s.currencyString = QStringLiteral("$");
    s.currencyBefore = true;
    s.currencySpace = false;
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("M/d/yyyy");
    s.longTimeFormat = QStringLiteral("h:mm:ss AP");
    return s;
}

const RegionalSettings& Regional() {
    return current();
}

void SetRegional(const RegionalSettings& settings) {
    current() = settings;
}
