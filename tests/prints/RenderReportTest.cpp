/*
 * Tests the render-report command. RunRenderReport runs with command-line arguments while stderr
 * is captured, then its exit code and the first line of its error text are checked. The design is
 * wrapped into a page by ReceiptPageDesign; it has a header with a variable and two datasets, one
 * fed by --rows and one left without rows.
 */
#include "ReportTestSupport.h"
#include "TestSupport.h"
#include "prints/RenderReportCommand.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// In this void helper, a failed ASSERT_TRUE ends only the helper and not the calling test.
void WriteFile(const QString& name, const QByteArray& content) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

const QString kDesign = uR"(
    <TfrxPageHeader Name="Head" Height="20">
      <TfrxMemoView Name="Desk" Width="250" Height="20" Text="Stůl: [DeskName]"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="Rows" Height="20" DataSet="frxItems" DataSetName="frxItems">
      <TfrxMemoView Name="Name" Width="180" Height="20" Text="[frxItems.&#34;Name&#34;]"/>
      <TfrxMemoView Name="Count" Align="baRight" Width="90" Height="20" HAlign="haRight" Text="[frxItems.&#34;Count&#34;] Ks"/>
    </TfrxMasterData>
    <TfrxMasterData Name="Other" Top="30" Height="20" DataSet="frxOther" DataSetName="frxOther">
      <TfrxMemoView Name="OtherName" Width="180" Height="20" Text="jiné"/>
    </TfrxMasterData>)"_s;

struct CommandResult {
    int code;
    QString error;
};

// Captures stderr around the call, so the error text is read back as a string.
CommandResult RenderReport(const QStringList& args) {
    testing::internal::CaptureStderr();
    const int code = RunRenderReport(args);
    return {code, QString::fromLocal8Bit(testing::internal::GetCapturedStderr())};
}

} // namespace

TEST(RenderReport, WritesPdfAndPngFromVariablesAndRows) {
    ScopedWorkDir dir;
    WriteFile(u"Bon.fr3"_s, ReceiptPageDesign(kDesign));
    // The second row's count of 1.5 and its unused "Extra" key check how numbers print and that
    // unknown keys are ignored.
    WriteFile(u"items.json"_s,
              R"([{"Name": "Guláš", "Count": 2}, {"Name": "Pivo", "Count": 1.5, "Extra": null}])");

    const CommandResult pdf =
        RenderReport({u"Bon.fr3"_s, u"--var"_s, u"DeskName=Terasa 4"_s, u"--rows"_s,
                      u"frxItems=items.json"_s, u"--out"_s, u"bon.pdf"_s});
    ASSERT_EQ(pdf.code, 0) << pdf.error.toStdString();
    const QString text = PdfText(dir.file(u"bon.pdf"_s));
    EXPECT_TRUE(text.contains(u"Stůl: Terasa 4"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Guláš"_s) && text.contains(u"2 Ks"_s) && text.contains(u"1.5 Ks"_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"jiné"_s)) << "a dataset without rows is empty";

    // With no --var or --rows, the ".png" extension selects image output.
    const CommandResult png = RenderReport({u"Bon.fr3"_s, u"--out"_s, u"bon.png"_s});
    ASSERT_EQ(png.code, 0) << png.error.toStdString();
    EXPECT_FALSE(QImage(dir.file(u"bon.png"_s)).isNull());
}

TEST(RenderReport, FailuresGiveAOneLineReason) {
    ScopedWorkDir dir;
    WriteFile(u"Broken.fr3"_s, "<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage Name=");
    WriteFile(u"Good.fr3"_s, ReceiptPageDesign(kDesign));
    WriteFile(u"object.json"_s, R"({"Name": "x"})");
    WriteFile(u"broken.json"_s, R"([{"Name": )");
    struct Case {
        QStringList args;
        int code;
        const char* reason;
    };
    // Judging by the cases, code 1 is for design, data or output files that fail, and code 2 is
    // for wrong arguments: a missing --out, an unsupported extension, a --var without "=" or
    // without a value, and no arguments at all.
    const Case cases[] = {
        {{u"Chybi.fr3"_s, u"--out"_s, u"x.pdf"_s}, 1, "neexistuje"},
        {{u"Broken.fr3"_s, u"--out"_s, u"x.pdf"_s}, 1, "Broken.fr3"},
        {{u"Good.fr3"_s, u"--rows"_s, u"frxItems=object.json"_s, u"--out"_s, u"x.pdf"_s},
         1,
         "pole"},
        {{u"Good.fr3"_s, u"--rows"_s, u"frxItems=broken.json"_s, u"--out"_s, u"x.pdf"_s},
         1,
         "broken.json"},
        {{u"Good.fr3"_s, u"--rows"_s, u"frxItems=missing.json"_s, u"--out"_s, u"x.pdf"_s},
         1,
         "missing.json"},
        {{u"Good.fr3"_s, u"--out"_s, u"missing-folder/x.pdf"_s}, 1, "x.pdf"},
        {{u"Good.fr3"_s}, 2, "--out"},
        {{u"Good.fr3"_s, u"--out"_s, u"x.txt"_s}, 2, ".png"},
        {{u"Good.fr3"_s, u"--var"_s, u"novalue"_s, u"--out"_s, u"x.pdf"_s}, 2, "NÁZEV=HODNOTA"},
        {{u"Good.fr3"_s, u"--var"_s}, 2, "bez hodnoty"},
        {{}, 2, "chybí"},
    };
    for (const Case& c : cases) {
        const CommandResult run = RenderReport(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString();
        const QString firstLine = run.error.section(u'\n', 0, 0);
        EXPECT_TRUE(firstLine.startsWith(u"render-report: "_s) &&
                    firstLine.contains(QString::fromUtf8(c.reason)))
            << c.args.join(u' ').toStdString() << " -> " << run.error.toStdString();
    }
    // None of the failing runs leaves x.pdf behind.
    EXPECT_FALSE(QFile::exists(dir.file(u"x.pdf"_s)));
}
