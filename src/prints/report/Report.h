#pragma once

#include "prints/report/PreparedDocument.h"
#include "prints/report/ReportDesign.h"
#include "prints/report/UserDataSet.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The report engine as the print modules use it: load a design, answer its
// variables and datasets through callbacks, prepare the laid-out pages and
// print them. It runs no scripts: a module changes the loaded design itself.
class TReport {
public:
    // False when the file does not exist; throws ReportError when it exists
    // but cannot be read or is not a design.
    bool LoadFromFile(const QString& fileName);
    void LoadFromText(const QByteArray& content); // throws ReportError
    void SetDesign(TReportDesign design);
    void Clear(); // the design and the prepared pages

    TReportDesign& Design() { return fDesign; }
    const TReportDesign& Design() const { return fDesign; }

    QString ReportName;  // the print job's name
    QString PrinterName; // a system printer or "file:FOLDER"; empty: the selected printer
    // A variable's value; nullopt leaves it to the design's own value.
    std::function<std::optional<QString>(const QString& name)> OnGetValue;

    // The dataset is looked up by its UserName; the report does not own it.
    void AddDataSet(TUserDataSet& dataSet);

    // Lays the design out; throws ReportError (and lets the callbacks' errors
    // through). False when no design is loaded.
    bool PrepareReport();
    const TPreparedDocument& PreparedPages() const { return fPrepared; }

    // Prints the prepared pages, preparing them first when there are none: hands them to
    // the print queues when installed, else prints them at once and throws ReportError when
    // nothing could be printed.
    bool Print();
    // The PDF file the last print to a "file:" printer wrote (empty when queued).
    const QString& LastPrintFile() const { return fLastPrintFile; }

private:
    QString Variable(const QString& name) const;
    TUserDataSet* FindDataSet(const QString& name) const;

    TReportDesign fDesign;
    std::vector<TUserDataSet*> fDataSets;
    TPreparedDocument fPrepared;
    QString fLastPrintFile;
};
