/*
 * Stores a print job, its settings and its prepared pages as a binary record written with
 * QDataStream, and reads the record back with checks against damage. ReadPrintJob reads the fields
 * in exactly the order WritePrintJob writes them, so the two must change together; a record with
 * another magic or version is refused. NewPrintJobId and NotePrintJobId share a mutex-guarded last
 * millisecond and counter, so new ids sort after every id made or noted in this process.
 */
#include "prints/queue/PrintJob.h"

#include "prints/report/ReportError.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <atomic>
#include <mutex>

namespace {

constexpr quint32 kMagic = 0x54504a31; // "TPJ1"
constexpr quint16 kVersion = 1;
// Limits that keep a damaged file from asking for gigabytes.
constexpr quint32 kMostPages = 10000;
constexpr quint32 kMostItems = 1000000;

// Every page item is written with one of these tags first, so that ReadPrintJob knows which fields
// follow.
enum ItemKind : quint8 { kFill = 0, kLine = 1, kText = 2 };

void WriteText(QDataStream& aOut, const TPreparedText& aText) {
    // Height and style are written as 32-bit integers, so their stored size is fixed whatever
    // their types are in memory.
    aOut << aText.Name << aText.Rect << aText.Font.Name << qint32(aText.Font.Height)
         << qint32(aText.Font.Style) << aText.Font.Color << quint32(aText.Lines.size());
    for (const TPreparedTextLine& line : aText.Lines)
        aOut << line.Text << line.Origin << line.Width;
}

quint32 ReadCount(QDataStream& aIn, quint32 aMost) {
    quint32 count = 0;
    aIn >> count;
    // A count above its limit is treated as damage before the loop that would read that many
    // entries.
    if (aIn.status() != QDataStream::Ok || count > aMost)
        throw ReportError(QStringLiteral("Soubor tiskové fronty je poškozený"));
    return count;
}

TPreparedText ReadText(QDataStream& aIn) {
    TPreparedText text;
    qint32 height = 0;
    qint32 style = 0;
    aIn >> text.Name >> text.Rect >> text.Font.Name >> height >> style >> text.Font.Color;
    // These fields are read into 32-bit integers and then assigned, mirroring the casts in
    // WriteText.
    text.Font.Height = height;
    text.Font.Style = style;
    const quint32 lines = ReadCount(aIn, kMostItems);
    for (quint32 i = 0; i < lines; ++i) {
        TPreparedTextLine line;
        aIn >> line.Text >> line.Origin >> line.Width;
        text.Lines.push_back(std::move(line));
    }
    return text;
}

std::atomic<qint64> gLastMs{0};
std::atomic<int> gCounter{0};
std::mutex gIdMutex;

} // namespace

QByteArray WritePrintJob(const TPrintJob& aJob) {
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    // The stream version and the double precision are fixed on both sides, so reals and Qt types
    // keep one layout in the file.
    out.setVersion(QDataStream::Qt_6_0);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << kMagic << kVersion << aJob.Id << aJob.CreatedMs << aJob.Printer << aJob.JobName
        << aJob.AskStatus << aJob.NotReadyText << aJob.OpenDrawer << aJob.Document.Name
        << quint32(aJob.Document.Pages.size());
    for (const TPreparedPage& page : aJob.Document.Pages) {
        out << page.WidthMm << page.HeightMm << quint32(page.Items.size());
        for (const TPreparedItem& item : page.Items) {
            if (const auto* fill = std::get_if<TPreparedFill>(&item)) {
                out << quint8(kFill) << fill->Rect << fill->Color;
            } else if (const auto* line = std::get_if<TPreparedLine>(&item)) {
                out << quint8(kLine) << line->From << line->To << line->Color << line->Width;
            } else {
                out << quint8(kText);
                // Anything that is not a fill or a line is written as text.
                WriteText(out, std::get<TPreparedText>(item));
            }
        }
    }
    return content;
}

TPrintJob ReadPrintJob(const QByteArray& aContent) {
    const QString damaged = QStringLiteral("Soubor tiskové fronty je poškozený");
    QDataStream in(aContent);
    in.setVersion(QDataStream::Qt_6_0);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // The magic and the version are checked first, so a file of another kind or version gets its
    // own message instead of the damage one.
    if (magic != kMagic || version != kVersion)
        throw ReportError(QStringLiteral("Soubor není dokument tiskové fronty"));
    TPrintJob job;
    in >> job.Id >> job.CreatedMs >> job.Printer >> job.JobName >> job.AskStatus >>
        job.NotReadyText >> job.OpenDrawer >> job.Document.Name;
    const quint32 pages = ReadCount(in, kMostPages);
    for (quint32 p = 0; p < pages; ++p) {
        TPreparedPage page;
        in >> page.WidthMm >> page.HeightMm;
        const quint32 items = ReadCount(in, kMostItems);
        for (quint32 i = 0; i < items; ++i) {
            quint8 kind = 0;
            in >> kind;
            if (kind == kFill) {
                TPreparedFill fill;
                in >> fill.Rect >> fill.Color;
                page.Items.emplace_back(fill);
            } else if (kind == kLine) {
                TPreparedLine line;
                in >> line.From >> line.To >> line.Color >> line.Width;
                page.Items.emplace_back(line);
            } else if (kind == kText) {
                page.Items.emplace_back(ReadText(in));
            } else {
                throw ReportError(damaged);
            }
            // The status is checked after each item, so a cut-off file stops at the first short
            // read instead of filling pages with zeroed items.
            if (in.status() != QDataStream::Ok)
                throw ReportError(damaged);
        }
        job.Document.Pages.push_back(std::move(page));
    }
    // Trailing bytes also count as damage, and so does a job without an id or a printer.
    if (in.status() != QDataStream::Ok || !in.atEnd() || job.Id.isEmpty() || job.Printer.isEmpty())
        throw ReportError(damaged);
    return job;
}

QString NewPrintJobId() {
    const std::lock_guard lock(gIdMutex);
    // Taking the larger of the clock and the last stamp keeps ids rising even when the clock steps
    // back or a noted id is ahead of it.
    const qint64 now = std::max(QDateTime::currentMSecsSinceEpoch(), gLastMs.load());
    // A new millisecond restarts the counter, while within the same millisecond it keeps counting,
    // so three ids in one millisecond end in -000001, -000002 and -000003.
    if (now != gLastMs.load()) {
        gLastMs = now;
        gCounter = 0;
    }
    // Both parts are zero-padded, to 13 and 6 digits, so ids compare as text in the same order as
    // by time and then counter.
    return QStringLiteral("%1-%2")
        .arg(now, 13, 10, QChar(u'0'))
        .arg(++gCounter, 6, 10, QChar(u'0'));
}

void NotePrintJobId(const QString& aId) {
    const std::lock_guard lock(gIdMutex);
    const qint64 ms = aId.section(u'-', 0, 0).toLongLong();
    const int counter = aId.section(u'-', 1, 1).toInt();
    // Only a later id moves the state forward, so noting an older id never makes NewPrintJobId
    // repeat one it has already given.
    if (ms > gLastMs.load()) {
        gLastMs = ms;
        gCounter = counter;
    } else if (ms == gLastMs.load() && counter > gCounter.load()) {
        gCounter = counter;
    }
}
