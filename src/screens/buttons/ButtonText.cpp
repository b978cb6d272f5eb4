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

} // namespace

QStringList WrapText(const QFontMetrics& aMetrics, int aWidth, int aMaxLines,
                     const QString& aText) {
    QStringList lines;
    QString current;
    const auto limitReached = [&] {
        return aMaxLines != UnlimitedLines && lines.size() >= aMaxLines;
    };
    for (const QString& word : aText.split(u' ')) {
        if (!current.isEmpty() &&
            aMetrics.horizontalAdvance(current + u' ' + word + kEllipsis) > aWidth) {
            if (limitReached()) {
                if (!lines.isEmpty())
                    lines.last() += kEllipsis;
                return lines;
            }
            lines.append(current);
            current.clear();
        }
        current = current.isEmpty() ? word : current + u' ' + word;
    }
    if (!current.isEmpty()) {
        if (!limitReached())
            lines.append(current);
        else if (!lines.isEmpty())
            lines.last() += kEllipsis;
    }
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
    if (aAlign & taBottom)
        y = area.bottom() + 1 - textHeight;
    else if ((aAlign & taClient) && !(aAlign & taTop))
        y = area.top() + Half(area.height() - textHeight);

    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = area.left();
        if (aAlign & taLeft)
            x = area.left();
        else if (aAlign & taRight)
            x = area.right() + 1 - width;
        else if (aAlign & taClient)
            x = area.left() + Half(area.width() - width);
        aPainter.drawText(x, y + metrics.ascent(), line);
        y += lineHeight;
    }
}
