/*
 * Runs the printing commands of tavernica-cli. RunPrintCommand makes sure a GUI application
 * exists, then either lists the printers or parses options for PrintThroughQueue. That function
 * loads the queue folder, may add the test page from PrintTestPage, and pumps events until nothing
 * waits or the wait runs out. It then reports what printed, what was set aside and what is still
 * pending. Usage errors and ReportError give exit code 2, and other exceptions give 1.
 */
#include "prints/PrintTestCommand.h"

#include "core/Errors.h"
#include "prints/CommandLine.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/queue/PrintQueues.h"
#include "prints/report/PrinterList.h"
#include "prints/report/ReportError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// Exit codes besides 0; kUsage means the command line was wrong.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A plain struct rather than a std::exception, so only its own handler in RunPrintCommand catches
// it.
struct UsageError {
    QString Message;
};

// Callers pass negative heights, so the rectangle height comes out positive: -12 gives 19.2.
// Font.Height keeps the negative value, and bold maps to style 1.
TPreparedText Text(const QString& aText, qreal aTop, int aHeight, bool aBold = false) {
    TPreparedText text;
    text.Name = QStringLiteral("Text");
    text.Rect = QRectF(8, aTop, 256, -aHeight * 1.6);
    text.Font.Height = aHeight;
    text.Font.Style = aBold ? 1 : 0;
    text.Lines.push_back({aText, QPointF(8, aTop), 256});
    return text;
}

struct TOptions {
    QString Printer;
    QString Folder;
    int WaitSeconds = 30;
};

// Index 0 is the command name and is skipped. --queue and --wait consume the next argument only
// when one follows; otherwise the flag falls through and is rejected as unknown. For print-test
// the first non-flag argument is the printer, and any later one is an error. --wait accepts 0 to
// 3600.
TOptions ParseOptions(const QStringList& aArgs, bool aPrinter) {
    TOptions options;
    for (int i = 1; i < aArgs.size(); ++i) {
        const QString& arg = aArgs[i];
        if ((arg == u"--queue" || arg == u"--wait") && i + 1 < aArgs.size()) {
            const QString value = aArgs[++i];
            if (arg == u"--queue") {
                options.Folder = value;
            } else {
                bool number = false;
                options.WaitSeconds = value.toInt(&number);
                if (!number || options.WaitSeconds < 0 || options.WaitSeconds > 3600)
                    throw UsageError{QStringLiteral("--wait chce počet sekund 0 až 3600")};
            }
        } else if (aPrinter && options.Printer.isEmpty() && !arg.startsWith(u"--")) {
            options.Printer = arg;
        } else {
            throw UsageError{QStringLiteral("neznámý argument %1").arg(arg)};
        }
    }
    if (aPrinter && options.Printer.isEmpty())
        throw UsageError{QStringLiteral("chybí tiskárna")};
    if (!aPrinter && options.Folder.isEmpty())
        throw UsageError{QStringLiteral("chybí --queue SLOŽKA")};
    if (IsEscPosPrinter(options.Printer))
        ParseEscPosAddress(options.Printer); // a wrong name is told now, not after the wait
    return options;
}

// Always returns 0, even when no printer is found.
int Printers() {
    const QStringList printers = GetPrinterList().Printers();
    if (printers.isEmpty())
        PrintLine(stdout, QStringLiteral("(žádná tiskárna)"));
    for (const QString& printer : printers)
        PrintLine(stdout, printer);
    return 0;
}

// loaded counts the documents left over in the folder from earlier runs, and these print together
// with the test page.
int PrintThroughQueue(const TOptions& aOptions, bool aTestPage) {
    TPrintQueueOptions queueOptions;
    queueOptions.Folder = aOptions.Folder;
    TPrintQueues queues(queueOptions);
    const int loaded = queues.Load();
    if (loaded > 0)
        PrintLine(stdout, QStringLiteral("Ve frontě čekalo dokumentů: %1").arg(loaded));
    if (aTestPage) {
        queues.Add({PrintTestPage(aOptions.Printer), aOptions.Printer,
                    QStringLiteral("Zkušební stránka")});
        PrintLine(
            stdout,
            QStringLiteral("Zkušební stránka předána frontě tiskárny %1").arg(aOptions.Printer));
    }
    QElapsedTimer waited;
    waited.start();
    // With --wait 0 the loop never runs, so only what the queues finished during Load and Add is
    // counted as printed.
    while (queues.Waiting() > 0 && waited.elapsed() < qint64(aOptions.WaitSeconds) * 1000) {
        QCoreApplication::processEvents(); // the queues are woken from the event loop
        QThread::msleep(20);
    }
    const auto state = queues.State();
    // Printed means handed minus still waiting. For example, 3 loaded plus the test page make 4,
    // and with 1 still waiting the line reports 3.
    const int handed = loaded + (aTestPage ? 1 : 0);
    PrintLine(stdout, QStringLiteral("Vytištěno dokumentů: %1").arg(handed - queues.Waiting()));
    const QStringList damaged = queues.SetAside();
    for (const QString& file : damaged)
        PrintLine(stderr,
                  QStringLiteral("Poškozený dokument fronty nelze vytisknout, odložen jako %1")
                      .arg(file));
    // An empty state means no printer has pending work. The run then fails only if damaged
    // documents were set aside.
    if (state.empty())
        return damaged.isEmpty() ? 0 : kFailed;
    // Each printer with pending work is listed with its job count. An empty Problem is shown as
    // "still printing".
    for (const TPrintQueues::TPrinterState& printer : state)
        PrintLine(stderr, QStringLiteral("Nevytištěno na %1 (%2 dokumentů): %3")
                              .arg(printer.Printer)
                              .arg(printer.Jobs.size())
                              .arg(printer.Problem.isEmpty() ? QStringLiteral("tiskne se")
                                                             : printer.Problem.simplified()));
    PrintLine(stderr, aOptions.Folder.isEmpty()
                          ? QStringLiteral("Bez --queue se nevytištěné dokumenty zahodí")
                          : QStringLiteral("Dokumenty čekají ve složce %1").arg(aOptions.Folder));
    return kFailed;
}

} // namespace

// The command names that RunPrintCommand handles.
bool IsPrintCommand(const QString& aName) {
    return aName == u"printers" || aName == u"print-test" || aName == u"print-queue";
}

// A page of 72 by 45 mm holding a bold heading, the printer name, the current time, a Czech
// pangram with diacritics, a rule and a filled square.
TPreparedDocument PrintTestPage(const QString& aPrinter) {
    TPreparedDocument document;
    document.Name = QStringLiteral("Zkušební stránka");
    TPreparedPage page;
    page.WidthMm = 72;
    page.HeightMm = 45;
    page.Items.emplace_back(Text(QStringLiteral("ZKUŠEBNÍ STRÁNKA"), 8, -18, true));
    page.Items.emplace_back(Text(aPrinter, 40, -12));
    page.Items.emplace_back(
        Text(QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy HH:mm:ss")), 60, -12));
    page.Items.emplace_back(
        Text(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"), 84, -12));
    page.Items.emplace_back(TPreparedLine{QPointF(8, 112), QPointF(264, 112), Qt::black, 2});
    page.Items.emplace_back(TPreparedFill{QRectF(8, 124, 40, 40), Qt::black});
    document.Pages.push_back(page);
    return document;
}

// The application handle is held for the whole command. ReportError is caught before
// std::exception, so report failures count as usage errors (2) rather than failures (1).
int RunPrintCommand(const QStringList& args) {
    const QString command = args.value(0);
    try {
        const auto application = EnsureGuiApplication("tavernica-cli");
        if (command == u"printers")
            return Printers();
        const bool test = command == u"print-test";
        return PrintThroughQueue(ParseOptions(args, test), test);
    } catch (const UsageError& error) {
        PrintLine(stderr, command + QStringLiteral(": ") + error.Message);
        PrintLine(stderr, QStringLiteral("použití: printers | print-test TISKÁRNA [--queue SLOŽKA] "
                                         "[--wait SEKUNDY] | print-queue --queue SLOŽKA "
                                         "[--wait SEKUNDY]"));
        return kUsage;
    } catch (const ReportError& error) {
        PrintLine(stderr, command + QStringLiteral(": ") + ErrorMessage(error).simplified());
        return kUsage;
    } catch (const std::exception& error) {
        PrintLine(stderr, command + QStringLiteral(": ") + ErrorMessage(error).simplified());
        return kFailed;
    }
}
