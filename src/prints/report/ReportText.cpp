/*
 * Expands placeholders in report text and strips simple markup tags. ExpandReportText finds each
 * opening bracket, MatchingBracket finds where that bracket closes, and Resolve recognises the
 * field or variable form and asks the caller's resolver for the value.
 */
#include "prints/report/ReportText.h"

#include <QRegularExpression>

namespace {

// Index of the "]" that closes the "[" at start, or -1. Brackets nest and
// quoted strings may hold brackets.
qsizetype MatchingBracket(QStringView text, qsizetype start) {
    // Depth counts from start, so for [a[b]c] the final bracket is returned. A bracket inside
    // single or double quotes is ignored, and an unclosed bracket or quote gives -1.
    int depth = 0;
    QChar quote;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

QString Resolve(QStringView expression, const TReportValueResolver& resolve) {
    // Example: <Orders."Total"> calls resolve("Orders", "Total"); everything before the dot is the
    // data set name.
    static const QRegularExpression field(
        QStringLiteral(R"re(^\s*<?\s*([^."<>\[\]]+?)\s*\.\s*"([^"]*)"\s*>?\s*$)re"));
    // A variable starts with a letter or underscore and may contain letters, digits, underscores
    // and spaces, so Grand Total resolves as one name.
    static const QRegularExpression variable(
        QStringLiteral(R"(^\s*<?\s*([\p{L}_][\p{L}\p{N}_ ]*?)\s*>?\s*$)"));
    if (const auto match = field.match(expression.toString()); match.hasMatch())
        return resolve(match.captured(1), match.captured(2));
    if (const auto match = variable.match(expression.toString()); match.hasMatch())
        return resolve(QString(), match.captured(1));
    // Any other expression, such as arithmetic, expands to empty text.
    return QString();
}

} // namespace

QString ExpandReportText(QStringView text, const TReportValueResolver& resolve) {
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0)
            break;
        const qsizetype close = MatchingBracket(text, open);
        // On an unmatched bracket the loop stops, and the text from the last position on is
        // appended unchanged.
        if (close < 0)
            break;
        result += text.mid(i, open - i);
        result += Resolve(text.mid(open + 1, close - open - 1), resolve);
        i = close + 1;
    }
    result += text.mid(i);
    return result;
}

QString StripSimpleTags(const QString& text) {
    static const QRegularExpression tag(
        QStringLiteral(R"(</?(b|i|u|s|sub|sup|nowrap|font)(\s[^<>]*)?>)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // Only the tags are removed; the text between them stays.
    result.remove(tag);
    return result;
}
