#pragma once

#include <QFlags>
#include <QStringList>

class QFontMetrics;
class QPainter;
class QRect;

// Where a text sits in its rectangle; a set, so {top, left} is the upper left corner
// and {client} is the centre.
enum TTextAlign { taTop = 0x1, taBottom = 0x2, taLeft = 0x4, taRight = 0x8, taClient = 0x10 };
Q_DECLARE_FLAGS(TTextAligns, TTextAlign)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTextAligns)

// No limit on the number of lines.
inline constexpr int UnlimitedLines = -1;

// Breaks the text at single spaces into lines of at most aWidth pixels. Past aMaxLines
// the last kept line ends with " ..." and the rest is dropped; a word wider than aWidth
// stays whole on a line of its own.
QStringList WrapText(const QFontMetrics& aMetrics, int aWidth, int aMaxLines, const QString& aText);

// The line height of the button texts.
int GetTextHeight(const QFontMetrics& aMetrics);

// Draws the wrapped text inside the rectangle less 7 pixels on every side, placed by
// the alignments, in the painter's font and pen, on a transparent background.
void DrawText(QPainter& aPainter, const QRect& aRect, TTextAligns aAlign, int aMaxLines,
              const QString& aText);
