/*
 * Tests the caption helpers. WrapText splits a caption into lines that fit a width and marks a cut
 * last line with " ...". DrawText paints those lines into a rectangle by alignment. Wrap cases use
 * a fixed-pitch font so widths can be reasoned in characters. Drawing goes through a
 * PaintRecorder, which keeps each text's box for comparison.
 */
#include "screens/buttons/ButtonText.h"

#include "PaintRecorder.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Pixel size, not point size, keeps these metrics free of the screen's DPI.
QFont TestFont() {
    QFont font(QStringLiteral("Dosis-Medium"));
    font.setPixelSize(16);
    return font;
}

// One wrap expectation, where maxLines is UnlimitedLines or a line count.
struct WrapCase {
    const char* name;
    QString text;
    QString widthOf; // the rectangle is exactly as wide as this text
    int maxLines;
    QStringList expected;
};

} // namespace

TEST(WrapText, BreaksGreedilyAndCutsWithEllipsis) {
    // Equal-width words in a fixed-pitch face keep the breaks independent of kerning.
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    const QString four = QStringLiteral("Alpha Bravo Delta Gamma");
    // In the fixed-pitch face this is 15 characters: two five-letter words plus the cut mark.
    // Three words need 17 characters, so two words fit per line, and a marked pair like "Delta
    // Gamma ..." fits too.
    const QString twoWide = QStringLiteral("Alpha Bravo ...");
    // With one line allowed, the first pair is kept and marked. With two lines and words left
    // over, the mark goes after the second pair. A single word wider than the rectangle is neither
    // broken nor marked, and an empty caption gives no lines.
    const WrapCase cases[] = {
        {"fits", four, four + QStringLiteral(" ..."), UnlimitedLines, {four}},
        {"two lines",
         four,
         twoWide,
         UnlimitedLines,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Delta Gamma")}},
        {"exactly the limit",
         four,
         twoWide,
         2,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Delta Gamma")}},
        {"one line cut", four, twoWide, 1, {QStringLiteral("Alpha Bravo ...")}},
        {"rest dropped",
         four + QStringLiteral(" Omega Sigma"),
         twoWide,
         2,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Delta Gamma ...")}},
        {"last word dropped",
         four + QStringLiteral(" Omega"),
         twoWide,
         2,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Delta Gamma ...")}},
        // The cut mark takes no room from a caption that fits its lines.
        {"two full lines whole",
         four,
         QStringLiteral("Alpha Bravo"),
         2,
         {QStringLiteral("Alpha Bravo"), QStringLiteral("Delta Gamma")}},
        {"long word whole",
         QStringLiteral("Nejneobhospodařovávatelnějšími"),
         QStringLiteral("Ab"),
         2,
         {QStringLiteral("Nejneobhospodařovávatelnějšími")}},
        {"long words on own lines",
         QStringLiteral("Abcdefghij Klmnopqrst"),
         QStringLiteral("Ab"),
         UnlimitedLines,
         {QStringLiteral("Abcdefghij"), QStringLiteral("Klmnopqrst")}},
        {"empty", QString(), QStringLiteral("Ab"), 2, {}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The target width comes from the same metrics the wrapping uses, so fitting is exact to
        // the pixel.
        const int width = metrics.horizontalAdvance(c.widthOf);
        EXPECT_EQ(WrapText(metrics, width, c.maxLines, c.text), c.expected);
    }
}

TEST(DrawText, PlacesLinesByAlignmentInsideTheInset) {
    // Expected positions imply an inset of 7 on every side, leaving a text area from 7 to 193
    // across and 7 to 93 down, 186 by 86. Client alignment centres within it, rounding half the
    // spare room.
    const QRect rect(0, 0, 200, 100);
    const QFontMetrics metrics(TestFont());
    const QString text = QStringLiteral("Pivo");
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const auto half = [](int aValue) { return qRound(aValue / 2.0); };
    struct Case {
        const char* name;
        TTextAligns align;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"top left", taTop | taLeft, {7, 7}},
        {"bottom right", taBottom | taRight, {193 - width, 93 - height}},
        {"client", taClient, {7 + half(186 - width), 7 + half(86 - height)}},
        {"client left", taClient | taLeft, {7, 7 + half(86 - height)}},
        {"bottom client", taBottom | taClient, {7 + half(186 - width), 93 - height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder recorder(rect.size());
        QPainter painter(&recorder);
        painter.setFont(TestFont());
        // A line limit of 1 keeps the short word on one line, and each case must record exactly
        // one text.
        DrawText(painter, rect, c.align, 1, text);
        painter.end();
        ASSERT_EQ(recorder.texts.size(), 1u);
        EXPECT_NEAR(recorder.texts[0].box.left(), c.topLeft.x(), 1.0);
        EXPECT_NEAR(recorder.texts[0].box.top(), c.topLeft.y(), 1.0);
    }
}

TEST(DrawText, StacksLinesOneLineHeightApart) {
    PaintRecorder recorder({120, 200});
    QPainter painter(&recorder);
    painter.setFont(TestFont());
    // Each long word is wider than 120, so each takes its own line and two texts are drawn. Bottom
    // alignment puts the last line's top at 193 minus one line height.
    DrawText(painter, QRect(0, 0, 120, 200), taBottom | taLeft, UnlimitedLines,
             QStringLiteral("Nejneobhospodařovávatelnějšími Nejneobhospodařovávatelnějšími"));
    painter.end();
    const int lineHeight = QFontMetrics(TestFont()).height();
    ASSERT_EQ(recorder.texts.size(), 2u);
    EXPECT_NEAR(recorder.texts[1].box.top() - recorder.texts[0].box.top(), lineHeight, 0.5);
    EXPECT_NEAR(recorder.texts[1].box.top(), 193 - lineHeight, 1.0);
}
