#pragma once

#include <QImage>
#include <QString>

// The 20 x 19 check-box pictures of the option keys, by name: "CHECKED", "UNCHECKED" and
// the greyed "CHECKED_D" and "UNCHECKED_D" of a disabled key. An unknown name gives a
// null image.
QImage CheckBoxPicture(const QString& aName);

QString CheckBoxPictureName(bool aChecked, bool aEnabled);
