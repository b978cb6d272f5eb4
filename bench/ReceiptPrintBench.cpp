// Preparing and rendering a 100-line receipt to PDF with the report engine,
// against drawing the same lines with plain QPainter text calls.
#include "prints/report/Report.h"
#include "prints/report/ReportRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int kLines = 100;

// Serves kLines rows to the report through the dataset's callbacks, which index Rows by the
// dataset's current record number.
struct TReceiptRows {
    TReceiptRows() : DataSet(QStringLiteral("frxUserDataSetOrderItems")) {
        for (int i = 0; i < kLines; ++i)
            Rows.push_back({QStringLiteral("Položka číslo %1").arg(i + 1),
                            QStringLiteral("%1 x 45 Kč").arg(i % 3 + 1)});
        // End of data once RecNo reaches kLines, so records 0 to 99 are read. The lambdas capture
        // this, so the object must stay where it was built.
        DataSet.OnCheckEOF = [this] { return DataSet.RecNo() >= kLines; };
        DataSet.OnGetValue = [this](const QString& field) {
            const auto& row = Rows[static_cast<std::size_t>(DataSet.RecNo())];
            // Any field other than Name and Value yields an empty string.
            return field == u"Name" ? row.first : field == u"Value" ? row.second : QString();
        };
    }
    std::vector<std::pair<QString, QString>> Rows;
    TUserDataSet DataSet;
};

// Static, so both benchmarks write into one folder that lasts until the program ends.
QTemporaryDir& OutputDir() {
    static QTemporaryDir dir;
    return dir;
}

void BM_ReportEngineReceipt(benchmark::State& state) {
    TReceiptRows rows;
    TReport report;
    report.LoadFromFile(QStringLiteral(TAVERNICA_REPORTS_DIR "/OrderTicket.fr3"));
    report.AddDataSet(rows.DataSet);
    // Supplies the report's Restaurant and TotalPrice values; any other name returns std::nullopt.
    report.OnGetValue = [](const QString& name) -> std::optional<QString> {
        if (name == u"Restaurant")
            return QStringLiteral("Restaurace U Lípy\nNáměstí 12\n602 00  Brno");
        if (name == u"TotalPrice")
            return QStringLiteral("9000 Kč");
        return std::nullopt;
    };
    const QString file = OutputDir().filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        // Each iteration prepares and writes the whole PDF again, so the time covers both layout
        // and rendering.
        report.PrepareReport();
        WritePreparedPdf(report.PreparedPages(), file, QStringLiteral("Lístek"));
    }
}

void BM_PlainQPainterReceipt(benchmark::State& state) {
    TReceiptRows rows;
    const QString file = OutputDir().filePath(QStringLiteral("plain.pdf"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    for (auto _ : state) {
        // The writer and painter are made inside the loop, so each iteration writes a complete
        // file when they are destroyed.
        QPdfWriter writer(file);
        // The page grows with the lines: 100 + 100 × 5.3 = 630 mm tall.
        writer.setPageSize(QPageSize(QSizeF(80, 100 + kLines * 5.3), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // Scaling lets the coordinates below be given in 96-dpi units whatever the writer's
        // resolution.
        painter.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);
        painter.setFont(font);
        painter.drawText(QRectF(11, 60, 280, 100), Qt::AlignCenter,
                         QStringLiteral("Restaurace U Lípy\nNáměstí 12\n602 00  Brno"));
        qreal y = 230;
        for (const auto& [name, value] : rows.Rows) {
            painter.drawText(QRectF(13, y, 185, 20), Qt::AlignLeft | Qt::TextWordWrap, name);
            painter.drawText(QRectF(200, y, 89, 20), Qt::AlignRight, value);
            // Rows start at 230 and step 20.03, so after 100 rows the total is drawn at about
            // 2237.
            y += 20.03;
        }
        painter.drawText(QRectF(150, y + 4, 139, 20), Qt::AlignRight, QStringLiteral("9000 Kč"));
    }
}

BENCHMARK(BM_ReportEngineReceipt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQPainterReceipt)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration to print their ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Records each run's real time per iteration under its name before the normal console output.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] gives 0 for a benchmark that did not run, for example when filtered out, and the
    // check below then skips the ratio.
    const double engine = reporter.Times["BM_ReportEngineReceipt"];
    const double plain = reporter.Times["BM_PlainQPainterReceipt"];
    if (engine > 0 && plain > 0)
        std::printf("100-line receipt to PDF: report engine / plain QPainter = %.2f\n",
                    engine / plain);
    benchmark::Shutdown();
    return 0;
}
