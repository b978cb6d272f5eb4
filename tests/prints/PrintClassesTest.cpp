/*
 * Tests how report designs are adapted to the local ticket settings: paper width, margin and font
 * size. It checks memo and line geometry, font steps and the small-paper threshold. It then checks
 * the tally setup, which needs a page named ReportPage and lays out half- and full-width columns.
 * Finally it checks how TextWidth wraps add-on names by their measured width. Each test writes the
 * settings through Configure before calling the function under test.
 */
#include "prints/PrintClasses.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportFont.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets its own work directory and home variable, so the settings it writes do not reach
// other tests.
class PrintClassesTest : public ::testing::Test {
protected:
    // Writes the three local settings that the layout functions read.
    void Configure(int aWidth, int aMargin, int aFontSize) {
        SetLocalSeting(u"PrintTicketWidth"_s, aWidth);
        SetLocalSeting(u"PrintTicketMargin"_s, aMargin);
        SetLocalSeting(u"PrintFontSize"_s, aFontSize);
    }

    static TReportDesign Design() {
        TReportMemo left;
        left.Name = u"Left"_s;
        left.Left = 100;
        left.Width = 50;
        left.Height = 20;
        left.Font.Height = -9;
        TReportMemo right = left;
        right.Name = u"Right"_s;
        right.Align = TReportAlign::Right;
        TReportMemo full = left;
        full.Name = u"Full"_s;
        full.Align = TReportAlign::Width;
        TReportLine line;
        line.Left = 10;
        line.Width = 200;
        TReportBand band;
        band.Objects = {left, right, full, line};
        TReportPage page;
        page.PaperWidth = 80;
        page.LeftMargin = page.RightMargin = 3;
        page.Bands.push_back(band);
        TReportDesign design;
        design.Pages.push_back(page);
        return design;
    }

    // Objects are indexed in the order Design adds them: 0 Left, 1 Right, 2 Full, 3 the line.
    static const TReportMemo& Memo(const TReportDesign& aDesign, int aIndex) {
        return std::get<TReportMemo>(aDesign.Pages[0].Bands[0].Objects[aIndex]);
    }

    ScopedWorkDir fDir;
    // Members are built in the order they are declared, so fDir already exists when its path is
    // passed here.
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
};

} // namespace

TEST_F(PrintClassesTest, ResponsivityScalesToThePaperAndStepsFonts) {
    struct Case {
        int width, margin, fontSize;
        qreal left, width50, rightLeft, height;
        int fontHeight;
    };
    // The cases fit a scale of (width - 2·margin) / (80 - 2·margin). For example 58/3 gives 52/74,
    // so Left becomes 70,27, and 100/0 gives 100/80, so Left becomes 125. Font sizes move in steps
    // of 2: +1 and -1 change nothing, while ±3 changes the size by 2 and the memo height with it.
    const Case cases[] = {
        {80, 3, 0, 100, 50, 100, 20, -9},                         // defaults: unchanged
        {58, 3, 0, 100 * 52.0 / 74, 50 * 52.0 / 74, 100, 20, -9}, // narrow paper
        {80, 3, 3, 100, 50, 100, (20 + 2) * 1.2, -12},            // +2 points
        {80, 3, -3, 100, 50, 100, 20 - 2, -7},                    // -2 points
        {80, 3, 1, 100, 50, 100, 20, -9},                         // +1 rounds to 0
        {80, 3, -1, 100, 50, 100, 20, -9},
        {100, 0, 0, 125, 62.5, 100, 20, -9},
    };
    for (const Case& c : cases) {
        Configure(c.width, c.margin, c.fontSize);
        TReportDesign design = Design();
        UpdateResponsivityPrint(design);
        const std::string label = std::to_string(c.width) + "/" + std::to_string(c.fontSize);
        EXPECT_DOUBLE_EQ(design.Pages[0].PaperWidth, c.width) << label;
        EXPECT_DOUBLE_EQ(design.Pages[0].LeftMargin, c.margin) << label;
        EXPECT_NEAR(Memo(design, 0).Left, c.left, 1e-9) << label;
        EXPECT_NEAR(Memo(design, 0).Width, c.width50, 1e-9) << label;
        EXPECT_NEAR(Memo(design, 1).Left, c.rightLeft, 1e-9)
            << label << ": right-aligned keeps its left";
        EXPECT_NEAR(Memo(design, 1).Width, c.width50, 1e-9) << label;
        EXPECT_NEAR(Memo(design, 0).Height, c.height, 1e-9) << label;
        EXPECT_EQ(Memo(design, 0).Font.Height, c.fontHeight) << label;
        // Width-aligned memos keep their position and size but still take the font change.
        EXPECT_EQ(Memo(design, 2).Left, 100) << label << ": full-width memos keep their geometry";
        EXPECT_EQ(Memo(design, 2).Width, 50) << label;
        EXPECT_EQ(Memo(design, 2).Font.Height, c.fontHeight) << label;
        const auto& line = std::get<TReportLine>(design.Pages[0].Bands[0].Objects[3]);
        // The line's width is scaled by the same factor as the memos.
        EXPECT_NEAR(line.Width, 200 * c.width50 / 50, 1e-9) << label;
    }
    Configure(60, 3, 0);
    // Paper up to 60 mm counts as small; 61 mm does not.
    EXPECT_TRUE(IsSmallPrint());
    Configure(61, 3, 0);
    EXPECT_FALSE(IsSmallPrint());
}

TEST_F(PrintClassesTest, TallySetupNeedsTheReportPage) {
    Configure(58, 2, 4);
    TReportDesign design = Design();
    // The tally setup rejects a design whose page is not named ReportPage, throwing a ReportError
    // with the two-language message below.
    try {
        UpdatePrintReportFromLocalSetting(design);
        FAIL() << "no page named ReportPage";
    } catch (const ReportError& error) {
        EXPECT_EQ(
            error.message(),
            u"Report Error: Report must be only one page with name \"ReportPage\", because page is "
            "infinity.\r\nChyba: Vytvořený report musí nést název \"ReportPgae\", která je tzv. "
            "nekonečná stránka."_s);
    }

    design.Pages[0].Name = u"ReportPage"_s;
    auto& objects = design.Pages[0].Bands[0].Objects;
    // These styles make the tally setup place memo 0 in the right half column and make memo 1 span
    // the full printable width.
    std::get<TReportMemo>(objects[0]).Style = u"HalfWidthFrameColumnRight"_s;
    std::get<TReportMemo>(objects[1]).Style = u"FullWidthFrameColumn"_s;
    UpdatePrintReportFromLocalSetting(design);
    const TReportPage& page = design.Pages[0];
    EXPECT_EQ(page.PaperWidth, 58);
    EXPECT_TRUE(page.EndlessHeight);
    EXPECT_EQ(page.TopMargin, 2);
    EXPECT_EQ(page.PaperSize, 256);
    // 58 mm less 2 × 2 mm leaves 54 mm, so a half column is 27 mm, or 27 × 3,77953 report units.
    // The right half therefore starts at 27 mm.
    EXPECT_NEAR(Memo(design, 0).Left, 27 * 3.77953, 1e-6);
    EXPECT_NEAR(Memo(design, 0).Width, 27 * 3.77953, 1e-6);
    EXPECT_NEAR(Memo(design, 1).Width, 54 * 3.77953, 1e-6);
    EXPECT_EQ(Memo(design, 0).Font.Height, -12) << "+2 points";
    // Here heights are left alone even though the font grows, unlike in UpdateResponsivityPrint.
    EXPECT_EQ(Memo(design, 0).Height, 20) << "heights stay";
}

TEST_F(PrintClassesTest, TextWidthWrapsAddOnsByMeasuredWidth) {
    TReportMemo memo;
    memo.Width = 207.87;
    memo.Font.Height = -15;
    // A short add-on fits on one line. The first indent character is replaced by a plus, so four
    // spaces become "   +".
    EXPECT_EQ(TextWidth(memo, u"Hranolky"_s, u"    "_s), u"   +Hranolky"_s);

    const QString text = u"Extra porce smažené cibulky a slaniny navrch"_s;
    const QString wrapped = TextWidth(memo, text, u"    "_s);
    // TextWidth separates wrapped lines with carriage returns (character 13).
    const QStringList lines = wrapped.split(QChar(13));
    ASSERT_GT(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"   +"_s));
    const QFontMetricsF metrics(ToQFont(memo.Font));
    // This mirrors the wrap limit the test assumes: 85 % of the memo width, less the indent's
    // measured width, rounded.
    const qreal limit = qRound(memo.Width * 0.85 - metrics.horizontalAdvance(u"    "_s));
    QString joined;
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(i == 0 ? u"   +"_s : u"    "_s));
        joined += lines[i].mid(4);
        if (i + 1 < lines.size()) {
            // A line ends with the first character that made it too wide.
            EXPECT_GT(metrics.horizontalAdvance(lines[i].mid(4)), limit);
            EXPECT_LE(metrics.horizontalAdvance(lines[i].mid(4).chopped(1)), limit);
        }
    }
    // Joining the lines without their four-character prefixes must give back the original text, so
    // wrapping loses no characters.
    EXPECT_EQ(joined, text);
    // With an empty indent the text has no room for the plus sign and is returned as it is.
    EXPECT_EQ(TextWidth(memo, u"x"_s, QString()), u"x"_s) << "too short for the plus sign";
}
