/*
 * Provides the key captions of each keyboard layer as rows of strings, top row first, one string
 * per key.
 */
#include "screens/keyboard/KeyboardLayout.h"

namespace KeyboardLayout {

namespace {

// Splits a string into one caption per character, so "123" gives three keys.
QStringList Keys(const QString& aCharacters) {
    QStringList keys;
    for (const QChar character : aCharacters)
        keys << QString(character);
    return keys;
}

} // namespace

std::vector<QStringList> Rows(TLayer aLayer, bool aShift) {
    // The digits layer has four rows and ignores shift; both letter variants have five rows.
    if (aLayer == TLayer::Digits)
        return {Keys(QStringLiteral("1234567890")), Keys(QStringLiteral("@#&*()/:;!?")),
                Keys(QStringLiteral("+-=_%\"'<>")) << kBackspace,
                QStringList{kToLetters, QStringLiteral(","), kSpace, QStringLiteral("."), kEnter,
                            kHide}};
    // Shifted, the top row types digits and %, and the letters are capitals.
    if (aShift)
        return {Keys(QStringLiteral("1234567890%")), Keys(QStringLiteral("QWERTZUIOPÚ")),
                Keys(QStringLiteral("ASDFGHJKLŮ")),
                QStringList{kShift} + Keys(QStringLiteral("YXCVBNM?:_")) << kBackspace,
                QStringList{kToDigits, QStringLiteral(","), kSpace, QStringLiteral("."), kEnter,
                            kHide}};
    return {
        Keys(QStringLiteral("+ěščřžýáíé=")), Keys(QStringLiteral("qwertzuiopú")),
        Keys(QStringLiteral("asdfghjklů")),
        QStringList{kShift} + Keys(QStringLiteral("yxcvbnm,.-")) << kBackspace,
        QStringList{kToDigits, QStringLiteral("@"), kSpace, QStringLiteral("/"), kEnter, kHide}};
}

bool IsSpecial(const QString& aCaption) {
    // Only the seven named captions count as special; ",", ".", "@" and "/" on the bottom rows are
    // typed as text.
    for (const QString& special :
         {kShift, kBackspace, kEnter, kSpace, kToDigits, kToLetters, kHide})
        if (aCaption == special)
            return true;
    return false;
}

} // namespace KeyboardLayout
