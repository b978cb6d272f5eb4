/*
 * Small text helpers: padding, splitting on a separator, reading an RRGGBB colour into a value
 * with red in the low byte, and passing text through a code page.
 */
#include "core/TextUtils.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "platform/Cp1250.h"

QString StringPad(const QString& text, const QString& pad, int length, TypeStringPad padType) {
    if (length <= 0 || text.size() >= length)
        return text;
    const QString padding = pad.repeated(length - text.size());
    return padType == spLeft ? padding + text : text + padding;
}

void StringDivide(const QString& text, const QString& separator, QStringList& list) {
    list.clear();
    if (separator.isEmpty()) {
        list.append(text);
        return;
    }
    qsizetype start = 0;
    while (true) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) {
            // A trailing separator adds no empty last item, yet an empty text still gives one
            // item: "a,b," gives a and b, while "" gives one "".
            if (start < text.size() || list.isEmpty())
                list.append(text.mid(start));
            return;
        }
        list.append(text.mid(start, at - start));
        start = at + separator.size();
    }
}

int GetRGBStringAsColor(const QString& text) {
    const QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    const int rgb = StrToInt(QString(u'$' + hex));
    const int red = (rgb >> 16) & 0xFF;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = rgb & 0xFF;
    // Red and blue swap places: "#102030" gives 0x302010.
    return (blue << 16) | (green << 8) | red;
}

QString StringToEncoding(const QString& text, int codePage) {
    if (codePage != 20127)
        return cp1250::limit(text);
    QString folded;
    // Decomposition splits an accented letter into its base letter and a combining mark; the mark
    // is dropped, and any other non-ASCII character becomes ?.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80)
            folded.append(c);
        else if (c.category() != QChar::Mark_NonSpacing)
            folded.append(u'?');
    }
    return folded;
}
