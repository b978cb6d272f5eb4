/*
 * Keeps short texts in one QString laid out as ";a;b;". It counts and indexes items by their
 * separators, appends items, and finds an item ignoring ASCII letter case.
 */
#include "data/GlobalQuickList.h"

namespace {

// Case-insensitive for the ASCII letters a-z only.
QString foldAscii(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

} // namespace

int QuickListCount(const QString& aList) {
    const auto separators = aList.count(u';');
    // One separator opens the list and one closes each item, so ";a;b;" has three and counts 2; an
    // empty text counts 0.
    return separators == 0 ? 0 : static_cast<int>(separators - 1);
}

QString QuickListGetItem(const QString& aList, int aIndex) {
    if (!aList.startsWith(u';') || aIndex < 0 || aIndex >= QuickListCount(aList))
        return {};
    qsizetype start = 0;
    for (int i = 0; i <= aIndex; ++i)
        start = aList.indexOf(u';', start) + 1;
    return aList.mid(start, aList.indexOf(u';', start) - start);
}

bool QuickListFindItem(const QString& aList, const QString& aItem) {
    const QString needle = foldAscii(u';' + aItem + u';');
    if (foldAscii(aList).contains(needle))
        return true;
    // Wraps the text as "x;…;" so that a list written without its leading ";", such as "a;b;",
    // still finds "a".
    return QuickListCount(aList) == 1 && foldAscii(u"x;" + aList + u';').contains(needle);
}

void QuickListAddItem(QString& aList, const QString& aItem) {
    if (aList.isEmpty())
        aList = QStringLiteral(";");
    aList += aItem + u';';
}
