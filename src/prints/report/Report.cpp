/*
 * Loads, prepares and prints a report design through TReport. A design can come from a file, from
 * text or from SetDesign directly, and each of these routes discards the prepared pages. A file is
 * cached per thread and keyed by absolute path, size and modification time. PrepareReport gives
 * LayoutReport two callbacks. Variables are looked up in OnGetValue first and then in the design's
 * literal values; datasets are found by the UserName they were registered with. Print prepares the
 * pages when there are none, then hands them to the print queues or prints them at once.
 */
#include "prints/report/Report.h"

#include "prints/queue/PrintQueues.h"
#include "prints/report/PrinterList.h"
#include "prints/report/ReportLayout.h"
#include "prints/report/ReportPrinter.h"
#include "prints/report/ReportReader.h"

#include <QDateTime>
#include <QFileInfo>
#include <map>

namespace {

// The value of a variable's expression in the design, where it is a literal.
QString LiteralValue(const QString& expression) {
    // A quoted literal loses its quotes and doubled quotes collapse, so 'It''s' gives It's.
    const QString text = expression.trimmed();
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) {
        QString value = text.mid(1, text.size() - 2);
        value.replace(QStringLiteral("''"), QStringLiteral("'"));
        return value;
    }
    bool number = false;
    // The replace acts on a temporary copy, so "1,5" passes as a number but is returned unchanged
    // as "1,5". Any other expression, such as a field reference, yields an empty string.
    QString(text).replace(u',', u'.').toDouble(&number);
    return number ? text : QString();
}

} // namespace

// A missing path and a directory both give false without touching the cache.
bool TReport::LoadFromFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    // A ticket loads its design at every print: the file is read again only when it changed.
    struct TCached {
        QDateTime Modified;
        qint64 Size = -1;
        TReportDesign Design;
    };
    // Each thread has its own map, so the cache needs no locking; entries are keyed by absolute
    // path.
    thread_local std::map<QString, TCached> cache;
    TCached& cached = cache[info.absoluteFilePath()];
    // A new entry has Size -1, which no file matches, so the first call always reads the file.
    if (cached.Size != info.size() || cached.Modified != info.lastModified()) {
        // The entry is reset before reading, so if ReadReportDesignFile throws, Size stays -1 and
        // the next call reads the file again.
        cached = TCached{};
        cached.Design = ReadReportDesignFile(fileName);
        cached.Modified = info.lastModified();
        cached.Size = info.size();
    }
    // SetDesign takes its argument by value, so the report gets a copy and a module may edit it
    // without changing the cached design.
    SetDesign(cached.Design);
    return true;
}

void TReport::LoadFromText(const QByteArray& content) {
    SetDesign(ReadReportDesign(content));
}

void TReport::SetDesign(TReportDesign design) {
    fDesign = std::move(design);
    fPrepared = TPreparedDocument();
}

void TReport::Clear() {
    SetDesign(TReportDesign());
}

void TReport::AddDataSet(TUserDataSet& dataSet) {
    fDataSets.push_back(&dataSet);
}

bool TReport::PrepareReport() {
    // The pages are cleared first, so a false return or a throw from the layout leaves no pages
    // from an earlier run.
    fPrepared = TPreparedDocument();
    if (fDesign.IsEmpty())
        return false;
    TReportSources sources;
    // The callbacks capture this and are only called during LayoutReport below.
    sources.Variable = [this](const QString& name) { return Variable(name); };
    sources.DataSet = [this](const QString& name) { return FindDataSet(name); };
    fPrepared = LayoutReport(fDesign, sources);
    // The layout names the document after the design; the job name replaces that name.
    fPrepared.Name = ReportName;
    return true;
}

bool TReport::Print() {
    // The result is ignored: without a design the pages stay empty, and the direct print path
    // throws ReportError for them.
    if (fPrepared.IsEmpty())
        PrepareReport();
    const QString printer = PrinterOrSelected(PrinterName);
    // Cleared before the queue is tried, so a queued print leaves LastPrintFile empty.
    fLastPrintFile.clear();
    // With the queues installed the document prints on the printer's own thread.
    if (SubmitToPrintQueue({fPrepared, printer, ReportName}))
        return true;
    // This is the PDF path for a "file:" printer and empty for a system printer.
    fLastPrintFile = PrintPreparedDocument(fPrepared, printer, ReportName);
    return true;
}

QString TReport::Variable(const QString& name) const {
    // A value from OnGetValue wins. nullopt falls through to the first design variable whose name
    // matches case-insensitively, and an unknown name gives an empty string.
    if (OnGetValue)
        if (const auto value = OnGetValue(name))
            return *value;
    for (const TReportVariable& variable : fDesign.Variables)
        if (variable.Name.compare(name, Qt::CaseInsensitive) == 0)
            return LiteralValue(variable.Value);
    return QString();
}

// When two datasets share a UserName, the first one registered is found.
TUserDataSet* TReport::FindDataSet(const QString& name) const {
    for (TUserDataSet* dataSet : fDataSets)
        if (dataSet->UserName.compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}
