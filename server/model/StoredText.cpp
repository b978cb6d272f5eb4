/*
 * Finds the first character Windows-1250 cannot encode and describes it in Czech, with its code
 * point.
 */
#include "model/StoredText.h"

#include "platform/Cp1250.h"

using namespace Qt::Literals::StringLiterals;

QString CodePageProblem(QStringView text) {
    const qsizetype at = cp1250::findUnmappable(text);
    if (at < 0)
        return {};
    // A surrogate pair is shown and numbered as one character, such as U+1F600. Codes are padded
    // to at least four hex digits.
    const bool pair =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    const char32_t code =
        pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    const qsizetype length = pair ? 2 : 1;
    return u"obsahuje znak „"_s + text.mid(at, length) + u"“ (U+"_s +
           QString::number(code, 16).toUpper().rightJustified(4, u'0') +
           u"), který kódová stránka Windows-1250 neobsahuje"_s;
}
