/*
 * Turns a band's design objects into prepared fills, text and lines at the band's origin. Place
 * anchors each visible object to the band, splits or wraps memo text and, in stretched bands,
 * resizes memos to that text. ShiftBelowResized then moves the objects lying under a resized memo.
 * LayoutBand takes the band height from the final boxes, pins bottom-aligned objects and MaxHeight
 * memos to it, and emits each object. OffsetItems moves the result to its page position
 * afterwards; LayoutPageObjects places objects the same way without stretching.
 */
#include "prints/report/BandLayout.h"

#include "prints/report/ReportFont.h"

#include <QFontMetricsF>
#include <algorithm>
#include <optional>

namespace {

// Design is the anchored box and Final the box after stretching, shifting and pinning.
// ShiftBelowResized tests positions on Design and takes the shift from the gap between the Final
// and Design bottoms. Object points into the design's object vector, so a placed item must not
// outlive it.
struct TPlacedObject {
    const TReportObject* Object;
    QRectF Design; // after anchoring, before stretching
    QRectF Final;
    QStringList Lines; // memos
};

// Each alternative of the object variant converts to TReportView, so the visitor hands back the
// shared view part by reference.
const TReportView& ViewOf(const TReportObject& object) {
    return std::visit([](const auto& view) -> const TReportView& { return view; }, object);
}

// Left, Right and Center move the box sideways and keep its width, Width spans the band, and
// Client fills the whole band. For example, a band 200 wide and a box 50 wide under Center gives
// left (200 - 50) / 2 = 75. Bottom is applied later in LayoutBand, once the band's final height is
// known. Page objects pass height 0, so Client there gives a box of zero height.
QRectF Anchor(const TReportView& view, qreal bandWidth, qreal bandHeight) {
    QRectF rect(view.Left, view.Top, view.Width, view.Height);
    switch (view.Align) {
    case TReportAlign::Left:
        rect.moveLeft(0);
        break;
    case TReportAlign::Right:
        rect.moveLeft(bandWidth - view.Width);
        break;
    case TReportAlign::Center:
        rect.moveLeft((bandWidth - view.Width) / 2);
        break;
    case TReportAlign::Width:
        // setLeft changes the width, so setWidth must come after it to restore the full band
        // width.
        rect.setLeft(0);
        rect.setWidth(bandWidth);
        break;
    case TReportAlign::Client:
        rect = QRectF(0, 0, bandWidth, bandHeight);
        break;
    case TReportAlign::None:
    case TReportAlign::Bottom:
        break;
    }
    return rect;
}

// Tags are stripped from the template only, before values are expanded into it. Line endings
// become plain line feeds because splitting and wrapping break only at '\n'. "\r\n" is replaced
// first so it becomes one break, not two.
QString MemoText(const TReportMemo& memo, const TReportValueResolver& resolve) {
    const QString source = memo.AllowHTMLTags ? StripSimpleTags(memo.Text) : memo.Text;
    QString text = ExpandReportText(source, resolve);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// For n lines this is n line heights plus n - 1 gaps: 3 lines of height 10 with spacing 2 give 34.
// Zero lines give 0 rather than minus one gap.
qreal TextBlockHeight(const TReportMemo& memo, const QFontMetricsF& metrics, qsizetype lines) {
    if (lines == 0)
        return 0;
    return lines * metrics.height() + (lines - 1) * memo.LineSpacing;
}

// ActualHeight both grows and shrinks, while CanGrow and CanShrink each act one way only. With
// design height 20 and CanGrow alone, a need of 34 gives 34, and a need of 12 keeps 20.
qreal StretchedHeight(const TReportMemo& memo, qreal height, qreal needed) {
    const bool grow = memo.CanGrow || memo.StretchMode == TReportStretchMode::ActualHeight;
    const bool shrink = memo.CanShrink || memo.StretchMode == TReportStretchMode::ActualHeight;
    if (grow && needed > height)
        return needed;
    if (shrink && needed < height)
        return needed;
    return height;
}

// The fill goes first so that text and frame paint over it. The frame sides lie on the outer box,
// not on the area inside the gaps.
void EmitMemo(const TReportMemo& memo, const QRectF& rect, const QStringList& lines,
              std::vector<TPreparedItem>& items) {
    if (memo.Fill.isValid())
        items.emplace_back(TPreparedFill{rect, memo.Fill});

    const QFontMetricsF metrics(ToQFont(memo.Font));
    const QRectF inner = rect.adjusted(memo.GapX, memo.GapY, -memo.GapX, -memo.GapY);
    const qreal block = TextBlockHeight(memo, metrics, lines.size());
    qreal y = inner.top();
    // When the text block is taller than the inner area, Center and Bottom start the first line
    // above the inner top.
    if (memo.VAlign == TReportVAlign::Center)
        y += (inner.height() - block) / 2;
    else if (memo.VAlign == TReportVAlign::Bottom)
        y = inner.bottom() - block;

    TPreparedText text{memo.Name, rect, memo.Font, {}};
    for (const QString& line : lines) {
        // y only grows, so once a line starts at or below the box bottom, every later line does
        // too. A line that starts inside the box but overruns it is kept and clipped by Rect.
        if (y >= rect.bottom())
            break; // wholly outside the box: clipped away
        const qreal width = metrics.horizontalAdvance(line);
        qreal x = inner.left();
        if (memo.HAlign == TReportHAlign::Right)
            x = inner.right() - width;
        else if (memo.HAlign == TReportHAlign::Center)
            x = inner.left() + (inner.width() - width) / 2;
        text.Lines.push_back({line, QPointF(x, y), width});
        y += metrics.height() + memo.LineSpacing;
    }
    // A memo with no visible line emits no text item, so Texts and FindText do not see it.
    if (!text.Lines.empty())
        items.emplace_back(std::move(text));

    const TReportFrame& frame = memo.Frame;
    const auto side = [&](int bit, QPointF from, QPointF to) {
        if (frame.Typ & bit)
            items.emplace_back(TPreparedLine{from, to, frame.Color, frame.Width});
    };
    side(ftLeft, rect.topLeft(), rect.bottomLeft());
    side(ftRight, rect.topRight(), rect.bottomRight());
    side(ftTop, rect.topLeft(), rect.topRight());
    side(ftBottom, rect.bottomLeft(), rect.bottomRight());
}

// Any object that is not a memo is read as a TReportLine; for another alternative, std::get throws
// bad_variant_access. The line runs between opposite corners of the final box, so a horizontal
// line has zero height.
void Emit(const TPlacedObject& placed, std::vector<TPreparedItem>& items) {
    if (const auto* memo = std::get_if<TReportMemo>(placed.Object)) {
        EmitMemo(*memo, placed.Final, placed.Lines, items);
        return;
    }
    const auto& line = std::get<TReportLine>(*placed.Object);
    items.emplace_back(TPreparedLine{placed.Final.topLeft(), placed.Final.bottomRight(),
                                     line.Frame.Color, line.Frame.Width});
}

// Invisible objects are skipped entirely: they emit nothing and take no part in shifting or in the
// band height. The wrap width leaves out the horizontal gap on both sides.
std::vector<TPlacedObject> Place(const std::vector<TReportObject>& objects, qreal width,
                                 qreal height, bool stretch, const TReportValueResolver& resolve) {
    std::vector<TPlacedObject> placed;
    for (const TReportObject& object : objects) {
        const TReportView& view = ViewOf(object);
        if (!view.Visible)
            continue;
        TPlacedObject item{&object, Anchor(view, width, height), {}, {}};
        item.Final = item.Design;
        if (const auto* memo = std::get_if<TReportMemo>(&object)) {
            const QFontMetricsF metrics(ToQFont(memo->Font));
            const QString text = MemoText(*memo, resolve);
            const qreal textWidth = item.Design.width() - 2 * memo->GapX;
            item.Lines = memo->WordWrap ? WrapText(text, metrics, textWidth)
                                        : (text.isEmpty() ? QStringList() : text.split(u'\n'));
            if (stretch) {
                // The needed height includes both vertical gaps. A memo without lines needs 0, so
                // a shrinking memo collapses to height 0.
                const qreal needed =
                    item.Lines.isEmpty()
                        ? 0
                        : TextBlockHeight(*memo, metrics, item.Lines.size()) + 2 * memo->GapY;
                item.Final.setHeight(StretchedHeight(*memo, item.Design.height(), needed));
            }
        }
        placed.push_back(std::move(item));
    }
    return placed;
}

// Objects lying below a memo that grew or shrank move with its bottom edge; with
// several above them, by the largest move.
void ShiftBelowResized(std::vector<TPlacedObject>& placed) {
    // The stable sort keeps design order among objects with equal tops. An object is shifted by
    // the largest bottom move among earlier objects that end above it, within 0.5, and overlap it
    // horizontally. The move can be negative when a memo shrank, which is why the floor is -1e9
    // rather than 0. Because above.Final already holds its own shift, moves pass down a chain.
    // Memo A at 0–20 grows to 34, B at top 20 under it moves by 14, and C at 40 under B also moves
    // by 14.
    std::vector<TPlacedObject*> byTop;
    for (TPlacedObject& item : placed)
        byTop.push_back(&item);
    std::stable_sort(byTop.begin(), byTop.end(), [](const auto* a, const auto* b) {
        return a->Design.top() < b->Design.top();
    });
    constexpr qreal kTolerance = 0.5;
    for (std::size_t i = 0; i < byTop.size(); ++i) {
        TPlacedObject& item = *byTop[i];
        std::optional<qreal> shift;
        for (std::size_t j = 0; j < i; ++j) {
            const TPlacedObject& above = *byTop[j];
            const bool below = item.Design.top() >= above.Design.bottom() - kTolerance;
            const bool overlaps = item.Design.left() < above.Design.right() &&
                                  above.Design.left() < item.Design.right();
            if (below && overlaps)
                shift =
                    std::max(shift.value_or(-1e9), above.Final.bottom() - above.Design.bottom());
        }
        item.Final.translate(0, shift.value_or(0));
    }
}

// Moves the leading parts of a line too wide for the width into lines of their
// own, breaking between characters.
void BreakBetweenCharacters(QString& current, QStringList& lines, const QFontMetricsF& metrics,
                            qreal width) {
    // Each character's advance is added until the next one would pass the width, and the
    // characters so far then become a line. Because of i > start every line holds at least one
    // character, so a character wider than the width gets a line of its own and the loop still
    // ends. The remainder stays in current for the words that follow.
    qsizetype start = 0;
    qreal used = 0;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const qreal advance = metrics.horizontalAdvance(current[i]);
        if (i > start && used + advance > width) {
            lines << current.mid(start, i - start);
            start = i;
            used = 0;
        }
        used += advance;
    }
    current = current.mid(start);
}

} // namespace

// Wrapping is greedy: a word joins the current line if the joined line fits, otherwise the line is
// emitted and the word starts a new one. If the line fits "one two" but not "one two three", it
// yields "one two" and keeps "three". Each paragraph yields at least one line, so an empty
// paragraph gives an empty line, but empty text gives no lines at all. Runs of spaces split into
// empty words that are joined back with their spaces, so they are kept.
QStringList WrapText(const QString& text, const QFontMetricsF& metrics, qreal width) {
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    for (const QString& paragraph : text.split(u'\n')) {
        QString current;
        bool started = false;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = started ? current + u' ' + word : word;
            if (!started || fits(candidate)) {
                current = candidate;
            } else {
                lines << current;
                current = word;
            }
            started = true;
            if (!fits(current))
                BreakBetweenCharacters(current, lines, metrics, width);
        }
        lines << current;
    }
    return lines;
}

// A band that is not stretched keeps its design height whatever its contents. A stretched band
// takes the lowest final bottom, never less than its design height. With CanShrink it takes
// exactly that bottom, which is 0 for a band without visible objects.
TBandOutput LayoutBand(const TReportBand& band, qreal bandWidth,
                       const TReportValueResolver& resolve) {
    std::vector<TPlacedObject> placed =
        Place(band.Objects, bandWidth, band.Height, band.Stretched, resolve);
    if (band.Stretched)
        ShiftBelowResized(placed);

    TBandOutput output;
    output.Height = band.Height;
    if (band.Stretched) {
        qreal bottom = 0;
        for (const TPlacedObject& item : placed)
            bottom = std::max(bottom, item.Final.bottom());
        output.Height = band.CanShrink ? bottom : std::max(band.Height, bottom);
    }
    // This pinning needs the final band height, so it follows the height pass. Bottom-aligned
    // objects count toward that height at their shifted design position and are then moved so
    // their bottom meets the band bottom. MaxHeight memos stretch down to it.
    for (TPlacedObject& item : placed) {
        const TReportView& view = ViewOf(*item.Object);
        if (view.Align == TReportAlign::Bottom)
            item.Final.moveBottom(output.Height);
        const auto* memo = std::get_if<TReportMemo>(item.Object);
        if (band.Stretched && memo && memo->StretchMode == TReportStretchMode::MaxHeight)
            item.Final.setBottom(output.Height);
        Emit(item, output.Items);
    }
    return output;
}

// Anchoring uses band height 0, and items come out in object order.
TBandOutput LayoutPageObjects(const std::vector<TReportObject>& objects, qreal width,
                              const TReportValueResolver& resolve) {
    TBandOutput output;
    for (const TPlacedObject& item : Place(objects, width, 0, false, resolve))
        Emit(item, output.Items);
    return output;
}

// Every item kind moves by the same offset; for text, both the clipping box and each line origin
// move.
void OffsetItems(std::vector<TPreparedItem>& items, QPointF offset) {
    for (TPreparedItem& item : items) {
        if (auto* fill = std::get_if<TPreparedFill>(&item)) {
            fill->Rect.translate(offset);
        } else if (auto* line = std::get_if<TPreparedLine>(&item)) {
            line->From += offset;
            line->To += offset;
        } else {
            auto& text = std::get<TPreparedText>(item);
            text.Rect.translate(offset);
            for (TPreparedTextLine& textLine : text.Lines)
                textLine.Origin += offset;
        }
    }
}
