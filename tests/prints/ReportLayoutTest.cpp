/*
 * Drives whole reports through Prepare and checks the prepared pages: which bands and memo texts
 * come out, in what order, and where memos land in report units. It also checks how growing,
 * shrinking and hidden objects change the layout, and how fixed pages break with a repeated header
 * and footer. Shared fixtures build a bill design in the receipt page and an frxItems dataset from
 * field maps, and each test prepares a fresh report. The last tests call the text, font and
 * wrapping helpers directly: placeholder expansion, tag stripping, height-to-point conversion and
 * line wrapping.
 */
#include "ReportTestSupport.h"
#include "prints/report/BandLayout.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportFont.h"
#include "prints/report/ReportText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The band Top attributes (10, 40, 60, 90, 200) do not decide placement. The first test finds the
// page footer right after the header, caption, two rows and footer, so bands stack in print order.
// Title is only 10 wide, but baWidth spreads it across the page, and baRight pins Value to the
// right edge although its Left is 0.
const QString kBill = uR"fr3(
    <TfrxPageHeader Name="Head" Height="30" Top="10">
      <TfrxMemoView Name="Title" Align="baWidth" Width="10" Height="20" HAlign="haCenter" Text="[Title]"/>
    </TfrxPageHeader>
    <TfrxHeader Name="Caption" Height="20" Top="40">
      <TfrxMemoView Name="Cap" Width="200" Height="20" Text="Položky"/>
    </TfrxHeader>
    <TfrxMasterData Name="Data" Height="20" Top="60" DataSet="frxItems" DataSetName="frxItems" Stretched="True">
      <TfrxMemoView Name="Name" Width="185,2" Height="20" Font.Height="-9" StretchMode="smActualHeight" Text="[frxItems.&#34;Name&#34;]"/>
      <TfrxMemoView Name="Value" Align="baRight" Left="0" Width="90,71" Height="20" Font.Height="-9" HAlign="haRight" Text="[frxItems.&#34;Value&#34;]"/>
    </TfrxMasterData>
    <TfrxFooter Name="Sum" Height="30" Top="90">
      <TfrxMemoView Name="Total" Align="baWidth" Height="20" HAlign="haRight" Text="Celkem [Total]"/>
    </TfrxFooter>
    <TfrxPageFooter Name="Foot" Height="20" Top="200">
      <TfrxMemoView Name="Thanks" Width="200" Height="20" Text="Děkujeme"/>
    </TfrxPageFooter>)fr3"_s;

// Binds the rows to the dataset name frxItems, which the MasterData band and its [frxItems."…"]
// placeholders refer to.
TestRows Items(QList<QHash<QString, QString>> rows) {
    return TestRows(u"frxItems"_s, std::move(rows));
}

} // namespace

TEST(ReportLayout, FillsBandsFromVariablesAndRowsInOrder) {
    TestRows items = Items({{{u"Name"_s, u"Polévka"_s}, {u"Value"_s, u"45 Kč"_s}},
                            {{u"Name"_s, u"Knedlík"_s}, {u"Value"_s, u"2 x 5 Kč"_s}}});
    const TPreparedDocument document =
        Prepare(ReceiptPageDesign(kBill), {{u"Title"_s, u"U Lípy"_s}, {u"Total"_s, u"55 Kč"_s}},
                {&items.DataSet});

    ASSERT_EQ(document.Pages.size(), 1u);
    // Rows() gives one entry per printed line. The two memos of a data row share a line and come
    // back joined by a tab. The order is header title, caption, each row in dataset order, footer
    // total, then page footer.
    EXPECT_EQ(document.Rows(),
              (QStringList{u"U Lípy"_s, u"Položky"_s, u"Polévka\t45 Kč"_s, u"Knedlík\t2 x 5 Kč"_s,
                           u"Celkem 55 Kč"_s, u"Děkujeme"_s}));

    // A right-aligned memo anchored to the right edge ends at the printable width.
    const qreal printableRight = (80 - 3) * kReportUnitsPerMm;
    const TPreparedText* value = document.FindText(u"Value"_s);
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->Rect.right(), printableRight, 0.01);
    // The text ends 2 units short of the box, because the default horizontal gap (GapX 2 in the
    // reader test) keeps right-aligned text off the frame.
    EXPECT_NEAR(value->Lines[0].Origin.x() + value->Lines[0].Width, printableRight - 2, 0.01);
    // The endless page is as long as its content and the margins.
    const TPreparedText* thanks = document.FindText(u"Thanks"_s);
    // An endless page's height is its content's bottom plus the 3 mm bottom margin.
    EXPECT_NEAR(document.Pages[0].HeightMm * kReportUnitsPerMm,
                thanks->Rect.bottom() + 3 * kReportUnitsPerMm, 0.01);
    // Worked out: 3 mm top margin, then header 30 + caption 20 + two rows of 20 + footer 30 = 120
    // units before the page footer starts.
    EXPECT_NEAR(thanks->Rect.top(), 3 * kReportUnitsPerMm + 30 + 20 + 2 * 20 + 30, 0.01);
}

TEST(ReportLayout, EmptyOrUnknownDataLeavesBandsAndPlaceholdersOut) {
    TestRows none = Items({});
    const QByteArray design = ReceiptPageDesign(kBill);
    // An empty dataset and no dataset at all must print the same. A data band with no rows also
    // drops its header and footer, and an unresolved [Title] leaves an empty memo that Rows()
    // skips.
    for (const TPreparedDocument& document :
         {Prepare(design, {}, {&none.DataSet}), Prepare(design)}) {
        EXPECT_EQ(document.Rows(), QStringList{u"Děkujeme"_s})
            << "no rows: no caption, no footer, and [Title] is empty";
    }

    // Declared variable values are expressions. The quoted literal with doubled quotes yields U
    // 'Lípy', while the function call, the aggregate and the undeclared name expand to empty. The
    // unclosed "[a" is kept as text.
    const QByteArray declared = R"fr3(<?xml version="1.0"?>
<TfrxReport>
  <Variables><item Name="Shop" Value="'U ''Lípy'''"/><item Name="Expr" Value="EncodeDate(2019,6,12)"/></Variables>
  <TfrxReportPage Name="P" PaperWidth="80" EndlessHeight="True">
    <TfrxReportTitle Name="T" Height="60">
      <TfrxMemoView Name="M" Width="250" Height="60" Text="[Shop]|[Expr]|[SUM(&#60;x&#62;)]|[Answered]|[a"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)fr3";
    const TPreparedDocument document = Prepare(declared, {{u"Shop"_s, u"Na Rohu"_s}});
    EXPECT_EQ(document.FindText(u"M"_s)->Text(), u"Na Rohu||||[a"_s)
        << "the callback answers first";
    // Without the callback, the declared literal is used and its doubled quotes collapse to single
    // ones.
    EXPECT_EQ(Prepare(declared).FindText(u"M"_s)->Text(), u"U 'Lípy'||||[a"_s);
}

TEST(ReportLayout, GrowingMemoPushesObjectsBelowAndStretchesItsBand) {
    // Long spans 0–80 across and 0–20 down. Below starts at 25, under Long's bottom, and overlaps
    // it across, so it is pushed down. Beside has the same Top but starts at 100, clear of Long,
    // so it stays put. The Fixed band's Top of 50 is ignored: it follows wherever the stretched
    // band ends.
    const QString bands = uR"fr3(
    <TfrxMasterData Name="Data" Height="40" Top="0" RowCount="1" Stretched="True">
      <TfrxMemoView Name="Long" Width="80" Height="20" CanGrow="True" LineSpacing="0" Text="[Text]"/>
      <TfrxMemoView Name="Below" Top="25" Width="80" Height="15" Text="pod"/>
      <TfrxMemoView Name="Beside" Left="100" Top="25" Width="80" Height="15" Text="vedle"/>
    </TfrxMasterData>
    <TfrxMasterData Name="Fixed" Height="20" Top="50" RowCount="1">
      <TfrxMemoView Name="Clipped" Width="80" Height="20" CanGrow="True" Text="[Text]"/>
    </TfrxMasterData>)fr3"_s;
    const QString text = u"jedna dva tři čtyři pět šest sedm osm devět deset"_s;
    const TPreparedDocument document = Prepare(ReceiptPageDesign(bands), {{u"Text"_s, text}});

    const TPreparedText* grown = document.FindText(u"Long"_s);
    ASSERT_GT(grown->Lines.size(), 2u);
    EXPECT_EQ(grown->Text().replace(u'\n', u' '), text) << "wrapped between words";
    // growth is the extra height the wrapped lines needed over the designed 20 units. Only objects
    // below the memo and overlapping it horizontally move by that amount.
    const qreal growth = grown->Rect.height() - 20;
    EXPECT_GT(growth, 0);
    EXPECT_NEAR(document.FindText(u"Below"_s)->Rect.top(), grown->Rect.top() + 25 + growth, 0.01);
    EXPECT_NEAR(document.FindText(u"Beside"_s)->Rect.top(), grown->Rect.top() + 25, 0.01)
        << "not below the memo: stays";

    const TPreparedText* clipped = document.FindText(u"Clipped"_s);
    // Below ended at 25 + 15 = 40 before growth, so the Data band now ends at 40 + growth, and
    // Fixed begins there.
    EXPECT_NEAR(clipped->Rect.top(), document.FindText(u"Below"_s)->Rect.bottom(), 0.01)
        << "the stretched band ends at its lowest object";
    EXPECT_DOUBLE_EQ(clipped->Rect.height(), 20) << "a band that is not stretched keeps its memos";
    EXPECT_LT(clipped->Lines.size(), grown->Lines.size()) << "lines below the box are left out";
}

TEST(ReportLayout, FixedPagesBreakAndRepeatHeaderAndFooter) {
    QList<QHash<QString, QString>> list;
    // Thirty rows of 20 units cannot fit a 60 mm page with 3 mm margins, so the report must break
    // across several pages.
    for (int i = 0; i < 30; ++i)
        list.append({{u"Name"_s, u"Řádek %1"_s.arg(i)}});
    TestRows items = Items(list);
    QByteArray design = ReceiptPageDesign(kBill);
    // Both replace calls match the exact attribute text that ReceiptPageDesign writes. If that
    // text changes, the page quietly stays endless and 200 mm long.
    design.replace("EndlessHeight=\"True\"", "EndlessHeight=\"False\"");
    design.replace("PaperHeight=\"200\"", "PaperHeight=\"60\"");
    const TPreparedDocument document =
        Prepare(design, {{u"Title"_s, u"Hlava"_s}}, {&items.DataSet});

    ASSERT_GT(document.Pages.size(), 2u);
    int printedRows = 0;
    for (const TPreparedPage& page : document.Pages) {
        EXPECT_DOUBLE_EQ(page.HeightMm, 60);
        // Wrapping each page in its own document makes Rows and FindText see only that page.
        TPreparedDocument single{{}, {page}};
        const QStringList pageRows = single.Rows();
        EXPECT_EQ(pageRows.first(), u"Hlava"_s);
        EXPECT_EQ(pageRows.last(), u"Děkujeme"_s);
        const TPreparedText* footer = single.FindText(u"Thanks"_s);
        EXPECT_NEAR(footer->Rect.bottom(), (60 - 3) * kReportUnitsPerMm, 0.01)
            << "footer at the bottom";
        // Every data row must end above the page footer. Counting them across all pages proves no
        // row is lost or printed twice.
        for (const TPreparedText* text : single.FindTexts(u"Name"_s)) {
            EXPECT_LE(text->Rect.bottom(), footer->Rect.top() + 0.01);
            ++printedRows;
        }
    }
    EXPECT_EQ(printedRows, 30);
}

TEST(ReportLayout, RunawayDatasetIsStoppedWithAnError) {
    TUserDataSet endless(u"frxItems"_s);
    // The dataset never reports EOF, so the data band would repeat without end. Preparation has to
    // stop it by throwing ReportError.
    endless.OnCheckEOF = [] { return false; };
    EXPECT_THROW(Prepare(ReceiptPageDesign(kBill), {}, {&endless}), ReportError);
}

TEST(ReportLayout, HiddenObjectsAndShrinkingBandsTakeNoRoom) {
    // The 50-unit header holds only a hidden memo and an empty [Note]. Neither takes room and the
    // band may shrink, so the header collapses and the page footer sits at the top margin.
    const QString bands = uR"fr3(
    <TfrxPageHeader Name="Head" Height="50" Stretched="True" CanShrink="True">
      <TfrxMemoView Name="Hidden" Width="80" Height="50" Visible="False" Text="skryto"/>
      <TfrxMemoView Name="Note" Width="200" Height="40" CanShrink="True" Text="[Note]"/>
    </TfrxPageHeader>
    <TfrxPageFooter Name="Foot" Height="20">
      <TfrxMemoView Name="End" Width="80" Height="20" Text="konec"/>
    </TfrxPageFooter>)fr3"_s;
    const TPreparedDocument document = Prepare(ReceiptPageDesign(bands));
    // Invisible objects are not emitted at all, so FindText returns null for them.
    EXPECT_EQ(document.FindText(u"Hidden"_s), nullptr);
    EXPECT_NEAR(document.FindText(u"End"_s)->Rect.top(), 3 * kReportUnitsPerMm, 0.01)
        << "an empty shrinking note leaves no gap";
}

TEST(ReportText, PlaceholdersAndTags) {
    // resolve marks plain variables as <name> and dataset fields as dataset.field, so each result
    // shows which kind of placeholder the parser recognised.
    const auto resolve = [](const QString& dataSet, const QString& name) {
        return dataSet.isEmpty() ? u"<%1>"_s.arg(name) : u"%1.%2"_s.arg(dataSet, name);
    };
    // In these cases, quotes around field names and the <…> wrapper are removed, and spaces inside
    // brackets are trimmed. Function calls expand to empty, a ] inside a quoted string does not
    // close the placeholder, an unclosed [ stays literal, and nested brackets expand to empty.
    const std::pair<QString, QString> cases[] = {
        {u"Stůl: [DeskName]"_s, u"Stůl: <DeskName>"_s},
        {u"[ds.\"Name\"] [<ds.\"Count\">]"_s, u"ds.Name ds.Count"_s},
        {u"[ Vydej ]x"_s, u"<Vydej>x"_s},
        {u"[IIF(<a> = 1, 'x', 'y')]!"_s, u"!"_s},
        {u"[\"]\"]"_s, u""_s},
        {u"a[b"_s, u"a[b"_s},
        {u"[[x]]"_s, u""_s},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandReportText(text, resolve), expected) << text.toStdString();
    // Only the known tags b and font are stripped; an unknown <x> is kept as text.
    EXPECT_EQ(StripSimpleTags(u"<b>Tučně</b> a <font color=\"#909090\">šedě</font> <x>"_s),
              u"Tučně a šedě <x>"_s);
}

// The designs' faces resolve to the installed stand-ins the bootstrap puts in place, not to
// whatever fallback the system has: Arial to Liberation Sans (fonts-liberation), Tahoma to DejaVu
// Sans (fonts-dejavu-core) in a process that has not loaded Wine's Tahoma, as these tests.
TEST(ReportFont, DesignFontsResolveToInstalledFaces) {
    const std::pair<const char*, const char*> faces[] = {{"Arial", "Liberation Sans"},
                                                         {"Tahoma", "DejaVu Sans"}};
    for (const auto& [family, installed] : faces) {
        TReportFont font;
        font.Name = QString::fromLatin1(family);
        font.Height = -9;
        EXPECT_EQ(QFontInfo(ToQFont(font)).family(), QString::fromLatin1(installed)) << family;
        // Measuring as well as matching the family makes a face that resolves by name but gives no
        // advance still fail.
        EXPECT_GT(QFontMetricsF(ToQFont(font)).horizontalAdvance(u"Účtenka"_s), 10) << family;
    }
}

TEST(ReportFont, DesignerPointSizesRoundLikeTheDesigner) {
    // The pairs fit rounding |Height| × 3/4 to the nearest point, e.g. 13 × 0.75 = 9.75 → 10 and
    // 15 × 0.75 = 11.25 → 11.
    const std::pair<int, int> heightsToPoints[] = {
        {-9, 7}, {-11, 8}, {-13, 10}, {-40, 30}, {-15, 11}};
    for (const auto& [height, points] : heightsToPoints) {
        TReportFont font;
        font.Height = height;
        EXPECT_EQ(font.Size(), points) << height;
    }
    TReportFont font;
    // SetSize goes the other way, points × 4/3 rounded and negated: 9 → 12 → -12 and 5 → 6.67 →
    // -7.
    font.SetSize(9);
    EXPECT_EQ(font.Height, -12);
    font.SetSize(5);
    EXPECT_EQ(font.Height, -7);
}

TEST(WrapText, BreaksLongWordsBetweenCharacters) {
    const QFontMetricsF metrics(ToQFont(TReportFont()));
    // At 60 units wide, 200 x's with no space must be split between characters.
    const QStringList lines = WrapText(QString(200, u'x') + u" konec"_s, metrics, 60);
    ASSERT_GT(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 60.01);
    // Joining the lines and dropping spaces gives back the input, so splitting neither loses nor
    // repeats characters.
    EXPECT_EQ(lines.join(QString()).remove(u' '), QString(200, u'x') + u"konec"_s);
    // An empty line between two newlines survives as an empty entry.
    EXPECT_EQ(WrapText(u"a\n\nb"_s, metrics, 100), (QStringList{u"a"_s, QString(), u"b"_s}));
}
