/*
 * Feeds design text to ReadReportDesign and checks what the reader keeps: the report page with its
 * paper and margin numbers, page header and master data bands, memos and lines, styles applied to
 * objects, and declared variables and datasets. Elements outside that set are skipped. Text that
 * is not a design must fail with a single-line ReportError that names the cause.
 * TReport::LoadFromFile must tell a missing file (false) from a broken one (throws).
 */
#include "prints/report/ReportReader.h"

#include "ReportTestSupport.h"
#include "TestSupport.h"
#include "prints/report/ReportError.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers use a decimal comma (2,5, 40,5, -2,685E-5) that the reader must accept. The data page,
// shape, detail band, unknown attributes and script text are there to be skipped.
const QByteArray kDesign = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport Version="6.4.1" ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end." Unknown.Attribute="x">
  <Datasets><item DataSet="frxItems" DataSetName="frxItems"/></Datasets>
  <Variables><item Name="Title" Value="'Nabídka dne'"/><item Name="Empty"/></Variables>
  <Styles>
    <item Name="Boxed" Font.Name="Tahoma" Font.Height="-9" Frame.Typ="15" Frame.Width="2"/>
  </Styles>
  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>
  <TfrxReportPage Name="ReportPage" PaperWidth="80" PaperHeight="200" PaperSize="256"
      LeftMargin="3" RightMargin="3" TopMargin="2,5" BottomMargin="3" EndlessHeight="True" HGuides.Text="">
    <TfrxPageHeader Name="PageHeader1" Height="40,5" Top="18,89765" Width="279,68522">
      <TfrxMemoView Name="Title" Left="0" Top="0" Width="279,68" Height="20" HAlign="haCenter"
          VAlign="vaCenter" Font.Height="-40" Font.Style="1" Font.Color="16777215" Fill.BackColor="0"
          StretchMode="smActualHeight" Text="[Title]&#13;&#10;[frxItems.&#34;Name&#34;]"/>
      <TfrxShapeView Name="Shape1" Left="0" Top="0" Width="10" Height="10"/>
      <TfrxLineView Name="Rule" Align="baWidth" Left="0" Top="40" Width="100" Height="0" Frame.Color="255"/>
    </TfrxPageHeader>
    <TfrxDetailData Name="Detail" Height="20"><TfrxMemoView Name="Lost" Text="x"/></TfrxDetailData>
    <TfrxMasterData Name="Rows" Height="20,03" Top="100" DataSet="frxItems" DataSetName="frxItems" Stretched="True">
      <TfrxMemoView Name="Cell" Style="Boxed" Left="1,5" Top="-2,685E-5" Width="185,2" Height="20" Visible="False"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";

} // namespace

TEST(ReportReader, ReadsTheSubsetWithDefaultsAndSkipsTheRest) {
    TReportDesign design = ReadReportDesign(kDesign);
    ASSERT_EQ(design.Pages.size(), 1u);
    const TReportPage& page = design.Pages[0];
    EXPECT_EQ(page.Name, u"ReportPage"_s);
    EXPECT_DOUBLE_EQ(page.PaperWidth, 80);
    EXPECT_DOUBLE_EQ(page.TopMargin, 2.5);
    EXPECT_TRUE(page.EndlessHeight);
    ASSERT_EQ(page.Bands.size(), 2u) << "the detail band is outside the subset";
    EXPECT_EQ(page.Bands[0].Type, TReportBandType::PageHeader);
    EXPECT_DOUBLE_EQ(page.Bands[0].Height, 40.5);
    ASSERT_EQ(page.Bands[0].Objects.size(), 2u) << "the shape is left out";

    const auto& title = std::get<TReportMemo>(page.Bands[0].Objects[0]);
    // The character references in the Text attribute become CR LF and a double quote. Placeholders
    // stay unexpanded here.
    EXPECT_EQ(title.Text, u"[Title]\r\n[frxItems.\"Name\"]"_s);
    EXPECT_EQ(title.HAlign, TReportHAlign::Center);
    EXPECT_EQ(title.VAlign, TReportVAlign::Center);
    // No Font.Name is given, so the reader fills in Arial.
    EXPECT_EQ(title.Font.Name, u"Arial"_s);
    EXPECT_EQ(title.Font.Height, -40);
    EXPECT_EQ(title.Font.Style, fsBold);
    // Font.Color 16777215 and Fill.BackColor 0 read as white and black.
    EXPECT_EQ(title.Font.Color, QColor(Qt::white));
    EXPECT_EQ(title.Fill, QColor(Qt::black));
    EXPECT_EQ(title.StretchMode, TReportStretchMode::ActualHeight);
    // WordWrap is not in the attributes, so it defaults to true.
    EXPECT_TRUE(title.WordWrap);

    const auto& rule = std::get<TReportLine>(page.Bands[0].Objects[1]);
    EXPECT_EQ(rule.Align, TReportAlign::Width);
    EXPECT_EQ(rule.Frame.Color, QColor(Qt::red)) << "TColor is 0x00BBGGRR";

    const TReportBand& rows = page.Bands[1];
    EXPECT_EQ(rows.DataSetName, u"frxItems"_s);
    EXPECT_TRUE(rows.Stretched);
    const auto& cell = std::get<TReportMemo>(rows.Objects[0]);
    EXPECT_FALSE(cell.Visible);
    // -2,685E-5 combines a decimal comma with an exponent and reads as about zero.
    EXPECT_NEAR(cell.Top, 0, 1e-4);
    EXPECT_EQ(cell.Font.Name, u"Tahoma"_s) << "the style's font";
    EXPECT_EQ(cell.Font.Height, -9);
    // Cell sets no frame of its own, so type and width come from the Boxed style.
    EXPECT_EQ(cell.Frame.Typ, 15);
    EXPECT_DOUBLE_EQ(cell.Frame.Width, 2);
    // HAlign and GapX are not given, so left and 2 are the defaults.
    EXPECT_EQ(cell.HAlign, TReportHAlign::Left);
    EXPECT_DOUBLE_EQ(cell.GapX, 2);

    // Empty has no Value but is still listed, so the count is 2.
    ASSERT_EQ(design.Variables.size(), 2u);
    EXPECT_EQ(design.Variables[0].Value, u"'Nabídka dne'"_s);
    EXPECT_EQ(design.DataSets, std::vector<QString>{u"frxItems"_s});
}

TEST(ReportReader, RefusesWhatIsNoDesignWithAReason) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* reason;
    };
    // Each reason is a fragment the message must contain. Empty, binary and page-less input each
    // have their own wording. Truncated or unclosed XML reports the line (Řádek) where parsing
    // stopped. Bad values name their attribute, and the bad number case also quotes its value.
    const Case cases[] = {
        {"empty", "  \n", "prázdný"},
        {"compressed", QByteArray("\x1F\x8B\x08\x00\x00binary", 10), "není XML"},
        {"truncated", kDesign.left(kDesign.size() / 2), "Řádek"},
        {"foreign root", "<?xml version=\"1.0\"?><html><body/></html>", "TfrxReport"},
        {"no page", "<TfrxReport><Variables/></TfrxReport>", "žádnou stránku"},
        {"bad number", ReceiptPageDesign(uR"(<TfrxPageHeader Name="H" Height="abc"/>)"_s),
         "Height=\"abc\""},
        {"bad enum",
         ReceiptPageDesign(
             uR"(<TfrxPageHeader Name="H"><TfrxMemoView Name="M" HAlign="haMiddle"/></TfrxPageHeader>)"_s),
         "HAlign"},
        {"infinite", ReceiptPageDesign(uR"(<TfrxPageHeader Name="H" Height="1e999"/>)"_s),
         "Height"},
        {"tags not closed", "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxPageHeader></TfrxReport>",
         "Řádek"},
    };
    for (const Case& c : cases) {
        try {
            // The read must throw; reaching ADD_FAILURE means the content was accepted.
            ReadReportDesign(c.content);
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
                << c.name << ": " << error.message().toStdString();
            // A message must fit on one line.
            EXPECT_FALSE(error.message().contains(u'\n')) << c.name;
        }
    }
}

TEST(ReportReader, LoadFromFileTellsAMissingFileFromABrokenOne) {
    ScopedWorkDir dir;
    TReport report;
    // A missing file is reported by returning false rather than by throwing.
    EXPECT_FALSE(report.LoadFromFile(dir.file(u"Chybi.fr3"_s)));

    QFile broken(dir.file(u"Broken.fr3"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage");
    broken.close();
    // A file that breaks off mid-tag throws, and the report keeps no half-read design.
    EXPECT_THROW(report.LoadFromFile(broken.fileName()), ReportError);
    EXPECT_TRUE(report.Design().IsEmpty());
}
