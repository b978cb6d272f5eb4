/*
 * Shows the table note read-only beneath a coloured bar and sizes the frame to the note.
 * RefreshFrame loads the text and counts the wrapped lines at the editor's usable width. It gives
 * the editor that many line heights, up to five lines, after which a vertical scroll bar appears,
 * and it hides the frame when the note is empty. The resize handler keeps the bar and the editor's
 * width fitted to the frame, while the editor's height changes only in RefreshFrame.
 */
#include "screens/summary/FrameDeskNoteSummary.h"

#include "screens/Palette.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarHeight = 17;
constexpr int kLineHeight = 17;
constexpr int kMaxLines = 5;
constexpr int kPadding = 8;
constexpr int kCursorRoom = 6;
// The bar and the space around the text.
constexpr int kFrameExtra = 32;

// The lines the text takes in aWidth: a long paragraph wraps onto several.
int LineCount(const QString& aText, const QFont& aFont, int aWidth) {
    // Matches every common line-break style, so notes pasted from any system split the same way.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    int lines = 0;
    for (const QString& paragraph : aText.split(lineBreak)) {
        QTextLayout layout(paragraph, aFont);
        layout.setTextOption(QTextOption(Qt::AlignLeft));
        layout.beginLayout();
        int wrapped = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(aWidth);
            ++wrapped;
        }
        layout.endLayout();
        // An empty paragraph still takes one line.
        lines += std::max(1, wrapped);
    }
    return lines;
}

} // namespace

TFrameDeskNoteSummary::TFrameDeskNoteSummary(QWidget* aParent) : QFrame(aParent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kSummary);
    palette.setColor(QPalette::Base, Palette::kSummary);
    setPalette(palette);
    QFont font(QStringLiteral("Dosis"));
    font.setPixelSize(15);
    setFont(font);

    fPanel1 = new QWidget(this);
    fPanel1->setAutoFillBackground(true);
    QPalette bar = fPanel1->palette();
    bar.setColor(QPalette::Window, Palette::kKey);
    fPanel1->setPalette(bar);

    fMemoText = new QPlainTextEdit(this);
    fMemoText->setReadOnly(true);
    fMemoText->setFrameShape(QFrame::NoFrame);
    fMemoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold = font;
    bold.setBold(true);
    fMemoText->setFont(bold);
    fMemoText->setPalette(palette);
    fMemoText->document()->setDocumentMargin(0);
    resize(506, 161);
}

// Leaves the frame's size and visibility as they were.
void TFrameDeskNoteSummary::ClearFrame() {
    fMemoText->clear();
}

void TFrameDeskNoteSummary::RefreshFrame(const QString& aNote) {
    fMemoText->setPlainText(aNote);
    const int textWidth = width() - 2 * kPadding;
    // The editor keeps a few pixels of its width for the cursor.
    const int lines = LineCount(aNote, fMemoText->font(), textWidth - kCursorRoom);
    const bool scrolls = lines > kMaxLines;
    fMemoText->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Three lines at 17 pixels give 51, and the frame becomes 83 high. Seven lines give 5 × 17 =
    // 85 with a scroll bar, and the frame becomes 117 high.
    const int textHeight = (scrolls ? kMaxLines : lines) * LineHeight();
    fMemoText->setGeometry(kPadding, kBarHeight + kPadding, width() - 2 * kPadding, textHeight);
    resize(width(), textHeight + kFrameExtra);
    setVisible(!aNote.isEmpty());
}

// 17 pixels, unless the font needs more for a whole line.
int TFrameDeskNoteSummary::LineHeight() const {
    // The editor lays lines out at their exact height: a fraction over a pixel still needs it.
    const auto spacing = QFontMetricsF(fMemoText->font()).lineSpacing();
    // A line spacing of 18.2 rounds up to 19.
    return std::max(kLineHeight, static_cast<int>(std::ceil(spacing)));
}

void TFrameDeskNoteSummary::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    fPanel1->setGeometry(0, 0, width(), kBarHeight);
    // Keeps the editor's height, which only RefreshFrame sets.
    fMemoText->resize(width() - 2 * kPadding, fMemoText->height());
}
