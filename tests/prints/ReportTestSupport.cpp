/*
 * Builds the fixtures the report tests share: an in-memory dataset over field maps, and a receipt
 * page that wraps band XML. Prepare loads a design, answers variables from a map, registers the
 * datasets and returns the prepared pages.
 */
#include "ReportTestSupport.h"

TestRows::TestRows(const QString& name, QList<QHash<QString, QString>> rows)
    : DataSet(name), fRows(std::move(rows)) {
    // The callbacks hold this and read the dataset's current record number, so EOF comes when
    // RecNo reaches the row count. An empty list is at EOF at once.
    DataSet.OnCheckEOF = [this] { return DataSet.RecNo() >= fRows.size(); };
    DataSet.OnGetValue = [this](const QString& field) {
        // A record or field that does not exist reads as an empty string.
        return fRows.value(DataSet.RecNo()).value(field);
    };
}

QByteArray ReceiptPageDesign(const QString& bands, const QString& pageAttributes) {
    // pageAttributes are spliced into the page's opening tag, after EndlessHeight.
    return (QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.0">
  <TfrxReportPage Name="Page1" PaperWidth="80" PaperHeight="200" PaperSize="256" LeftMargin="3"
      RightMargin="3" TopMargin="3" BottomMargin="3" EndlessHeight="True" )") +
            pageAttributes + QStringLiteral(">\n") + bands +
            QStringLiteral("\n  </TfrxReportPage>\n</TfrxReport>\n"))
        .toUtf8();
}

TPreparedDocument Prepare(const QByteArray& design, const std::map<QString, QString>& variables,
                          std::initializer_list<TUserDataSet*> dataSets) {
    TReport report;
    report.LoadFromText(design);
    // Names not in the map return nullopt, so the report falls back to declared variables. The map
    // is captured by reference and is read only during PrepareReport below.
    report.OnGetValue = [&](const QString& name) -> std::optional<QString> {
        const auto found = variables.find(name);
        return found != variables.end() ? std::optional(found->second) : std::nullopt;
    };
    for (TUserDataSet* dataSet : dataSets)
        report.AddDataSet(*dataSet);
    report.PrepareReport();
    return report.PreparedPages();
}
