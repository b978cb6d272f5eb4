#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The keys of the on-screen keyboard: the Czech layout (its top row the accented letters,
// shifted the digits) and a layer of digits and signs with the decimal comma. A key's caption
// is what it types, but for the keys named here.
namespace KeyboardLayout {

enum class TLayer { Letters, Digits };

inline const QString kShift = QStringLiteral("⇧");
inline const QString kBackspace = QStringLiteral("⌫");
inline const QString kEnter = QStringLiteral("↵");
inline const QString kSpace = QStringLiteral("mezera");
inline const QString kToDigits = QStringLiteral("123");
inline const QString kToLetters = QStringLiteral("abc");
inline const QString kHide = QStringLiteral("Skrýt");

// The rows of the layer, shifted or not, top first.
std::vector<QStringList> Rows(TLayer aLayer, bool aShift);
bool IsSpecial(const QString& aCaption);

} // namespace KeyboardLayout
