/*
 * Implements render-report. It loads a .fr3 template, answers the template's variables from the
 * --var pairs, and feeds each --rows JSON array to a named dataset. It then prepares the report
 * and writes it as PDF or PNG, chosen by the --out suffix. Arguments are parsed before any GUI
 * application is created, so a bad command line fails without one. Exit codes are 0 when written,
 * 1 for failures and 2 for wrong usage.
 */
#include "RenderReportCommand.h"

#include "data/JsonValue.h"
#include "prints/CommandLine.h"
#include "prints/report/Report.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <cstdio>
#include <list>
#include <memory>

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct TArguments {
    QString Template;
    QHash<QString, QString> Variables;
    QList<QPair<QString, QString>> RowFiles; // dataset, file
    QString Out;
};

// Its own type so that RunRenderReport can catch it first and answer with the usage text and code
// 2.
class UsageError : public TavernicaError {
public:
    using TavernicaError::TavernicaError;
};

// A dataset over the objects of a JSON array.
struct TJsonRows {
    // The dataset callbacks capture this, so the object must not move once built; Render therefore
    // keeps these objects in a std::list. A row past the end, a missing field or a null value
    // gives empty text.
    explicit TJsonRows(const QString& name, std::vector<JsonValue> rows)
        : Rows(std::move(rows)), DataSet(name) {
        DataSet.OnCheckEOF = [this] { return DataSet.RecNo() >= static_cast<int>(Rows.size()); };
        DataSet.OnGetValue = [this](const QString& field) {
            const auto row = static_cast<std::size_t>(DataSet.RecNo());
            const JsonValue* value = row < Rows.size() ? Rows[row].find(field) : nullptr;
            return value && !value->isNull() ? value->text() : QString();
        };
    }
    std::vector<JsonValue> Rows;
    TUserDataSet DataSet;
};

// Splits at the first '=': "Total=12=3" gives "Total" and "12=3". The name must not be empty, so
// "=x" and "x" are rejected, while the value may be empty.
QPair<QString, QString> SplitPair(const QString& option, const QString& value) {
    const qsizetype equals = value.indexOf(u'=');
    if (equals <= 0)
        throw UsageError(option + QStringLiteral(" čeká NÁZEV=HODNOTA, ne \"") + value + u'"');
    return {value.left(equals), value.mid(equals + 1)};
}

// The first argument that is not a flag is the template, and any later one is an error. A repeated
// --var name keeps the last value, --rows pairs accumulate, and the last --out wins. The suffix
// check ignores case, so "OUT.PDF" passes.
TArguments ParseArguments(const QStringList& args) {
    TArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool option = arg == QLatin1StringView("--var") ||
                            arg == QLatin1StringView("--rows") || arg == QLatin1StringView("--out");
        if (option) {
            if (i + 1 >= args.size())
                throw UsageError(arg + QStringLiteral(" bez hodnoty"));
            const QString& value = args[++i];
            if (arg == QLatin1StringView("--var")) {
                const auto [name, text] = SplitPair(arg, value);
                parsed.Variables.insert(name, text);
            } else if (arg == QLatin1StringView("--rows")) {
                parsed.RowFiles << SplitPair(arg, value);
            } else {
                parsed.Out = value;
            }
        } else if (arg.startsWith(QLatin1StringView("--"))) {
            throw UsageError(QStringLiteral("neznámý přepínač ") + arg);
        } else if (parsed.Template.isEmpty()) {
            parsed.Template = arg;
        } else {
            throw UsageError(QStringLiteral("nadbytečný argument ") + arg);
        }
    }
    if (parsed.Template.isEmpty())
        throw UsageError(QStringLiteral("chybí soubor sestavy"));
    if (parsed.Out.isEmpty())
        throw UsageError(QStringLiteral("chybí --out"));
    const QString suffix = QFileInfo(parsed.Out).suffix().toLower();
    if (suffix != QLatin1StringView("pdf") && suffix != QLatin1StringView("png"))
        throw UsageError(QStringLiteral("--out musí končit .pdf nebo .png"));
    return parsed;
}

// The file is read whole as UTF-8 and must be an array in which every element is an object. An
// empty array is accepted and gives a dataset with no rows.
std::vector<JsonValue> ReadRows(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(fileName + QStringLiteral(": ") + file.errorString());
    QString error;
    const auto json = JsonValue::parse(QString::fromUtf8(file.readAll()), &error);
    if (!json)
        throw ReportError(fileName + QStringLiteral(": ") + error);
    if (!json->isArray())
        throw ReportError(fileName + QStringLiteral(": řádky musí být pole objektů"));
    for (const JsonValue& row : json->elements())
        if (!row.isObject())
            throw ReportError(fileName + QStringLiteral(": řádky musí být pole objektů"));
    return {json->elements().begin(), json->elements().end()};
}

// The report name is the template's complete base name: "bill.v2.fr3" gives "bill.v2". A variable
// the template asks for but no --var supplies gives nullopt.
int Render(const TArguments& arguments) {
    TReport report;
    if (!report.LoadFromFile(arguments.Template))
        throw ReportError(QStringLiteral("soubor sestavy %1 neexistuje").arg(arguments.Template));
    report.ReportName = QFileInfo(arguments.Template).completeBaseName();
    report.OnGetValue = [&](const QString& name) -> std::optional<QString> {
        const auto found = arguments.Variables.constFind(name);
        return found != arguments.Variables.cend() ? std::optional(*found) : std::nullopt;
    };
    std::list<TJsonRows> rows; // the report refers to the datasets: keep them in place
    for (const auto& [dataSet, fileName] : arguments.RowFiles) {
        rows.emplace_back(dataSet, ReadRows(fileName));
        report.AddDataSet(rows.back().DataSet);
    }
    report.PrepareReport();
    // A "png" suffix in any case writes PNG, and anything else that ParseArguments let through
    // writes PDF.
    if (QFileInfo(arguments.Out).suffix().compare(QLatin1StringView("png"), Qt::CaseInsensitive) ==
        0)
        WritePreparedPng(report.PreparedPages(), arguments.Out);
    else
        WritePreparedPdf(report.PreparedPages(), arguments.Out, report.ReportName);
    return kWritten;
}

} // namespace

// Parsing comes before EnsureGuiApplication, so usage errors are reported without one. The check
// that follows rejects an existing application that is not a QGuiApplication. The catch-all maps
// exceptions of any other type to code 1.
int RunRenderReport(const QStringList& args) {
    try {
        const TArguments arguments = ParseArguments(args);
        const auto application = EnsureGuiApplication("render-report");
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw ReportError(QStringLiteral("render-report potřebuje QGuiApplication"));
        return Render(arguments);
    } catch (const UsageError& error) {
        PrintLine(stderr, QStringLiteral("render-report: ") + error.message());
        PrintLine(stderr,
                  QStringLiteral("použití: render-report SOUBOR.fr3 [--var NÁZEV=HODNOTA ...] "
                                 "[--rows SADA=SOUBOR.json ...] --out VÝSTUP.pdf|VÝSTUP.png"));
        return kUsage;
    } catch (const std::exception& error) {
        PrintLine(stderr, QStringLiteral("render-report: ") + ErrorMessage(error).simplified());
        return kFailed;
    } catch (...) {
        PrintLine(stderr, QStringLiteral("render-report: neznámá chyba"));
        return kFailed;
    }
}
