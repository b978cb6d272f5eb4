/*
 * Wraps and draws button captions. WrapText splits the text at single spaces into greedy lines no
 * wider than the width. When more words remain on the last allowed line, it cuts that line with "
 * ...". DrawText insets the rectangle by 7 pixels and wraps the text to that width. It then places
 * the block vertically and each line horizontally by the alignment flags.
 */
#include "screens/buttons/ButtonText.h"

#include "core/NumberText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace {

const QString kEllipsis = QStringLiteral(" ...");
constexpr int kInset = 7;

int Half(int aValue) {
    return static_cast<int>(RoundToEven(aValue / 2.0L));
}

// The last line a limited caption may have, marked as cut: words go until the mark fits.
QString CutLine(const QFontMetrics& aMetrics, int aWidth, QString aLine) {
    // Whole words are dropped from the end until the line and the mark fit; a single word that is
    // still too wide keeps the mark anyway.
    while (aMetrics.horizontalAdvance(aLine + kEllipsis) > aWidth && aLine.contains(u' '))
        aLine.truncate(aLine.lastIndexOf(u' '));
    return aLine + kEllipsis;
}

} // namespace

// Greedy lines; the cut mark takes room only on a last line that is cut, so a caption that
// fits its lines is shown whole.
QStringList WrapText(const QFontMetrics& aMetrics, int aWidth, int aMaxLines,
                     const QString& aText) {
    QStringList lines;
    QString current;
    for (const QString& word : aText.split(u' ')) {
        // The first word of a line goes in with no width check, which is how a word that is too
        // wide ends up alone on its line.
        if (current.isEmpty()) {
            current = word;
            continue;
        }
        const QString longer = current + u' ' + word;
        if (aMetrics.horizontalAdvance(longer) <= aWidth) {
            current = longer;
            continue;
        }
        // With aMaxLines 2, one finished line and a word that overflows, the current line becomes
        // the second and last line, cut with the mark, and the rest of the words are dropped.
        if (aMaxLines != UnlimitedLines && lines.size() + 1 >= aMaxLines) {
            lines.append(CutLine(aMetrics, aWidth, current));
            return lines;
        }
        lines.append(current);
        current = word;
    }
    // Empty text splits into one empty word, which never gets appended, so it gives an empty list.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

int GetTextHeight(const QFontMetrics& aMetrics) {
    return aMetrics.height();
}

void DrawText(QPainter& aPainter, const QRect& aRect, TTextAligns aAlign, int aMaxLines,
              const QString& aText) {
    const QRect area = aRect.adjusted(kInset, kInset, -kInset, -kInset);
    const QFontMetrics metrics = aPainter.fontMetrics();
    const QStringList lines = WrapText(metrics, area.width(), aMaxLines, aText);
    const int lineHeight = GetTextHeight(metrics);
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    int y = area.top();
    // Bottom wins over client, and client centres the block unless top is also set. For example,
    // an area 50 high with two lines of 18 puts the first line at top + Half(14).
    if (aAlign & taBottom)
        y = area.bottom() + 1 - textHeight;
    else if ((aAlign & taClient) && !(aAlign & taTop))
        y = area.top() + Half(area.height() - textHeight);

    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = area.left();
        // Left wins over right, and right wins over client; with none of the three, each line
        // starts at the left.
        if (aAlign & taLeft)
            x = area.left();
        else if (aAlign & taRight)
            x = area.right() + 1 - width;
        else if (aAlign & taClient)
            x = area.left() + Half(area.width() - width);
        // drawText takes a baseline, so the ascent is added to the top of the line.
        aPainter.drawText(x, y + metrics.ascent(), line);
        y += lineHeight;
    }
}
