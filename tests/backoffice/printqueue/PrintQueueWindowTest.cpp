/*
 * Tests TFormPrintQueue over a real TPrintQueues whose documents go to a printer address where
 * nothing listens, so they stay waiting. The window lists the waiting jobs, moves one to a printer
 * chosen in a modal dialog, drops one after a confirmation box, and retries one at once. Each step
 * is checked against the queue's state, the job files and the printed files. JobAgeText turns the
 * time between two millisecond stamps into the age shown in the list.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "backoffice/printqueue/FormPrintQueue.h"
#include "backoffice/settings/PrinterChoice.h"
#include "prints/queue/PrintQueues.h"
#include "screens/buttons/RestActionButton.h"

#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing listens there: its documents wait.
const QString kDeadPrinter = u"escpos:tcp://127.0.40.8:9100"_s;

// A one-page document with a single black fill, small enough to print quickly once sent to a
// working printer.
TPreparedDocument SmallDocument() {
    TPreparedDocument document;
    TPreparedPage page;
    page.WidthMm = 72;
    page.HeightMm = 20;
    page.Items.emplace_back(TPreparedFill{QRectF(0, 0, 40, 10), Qt::black});
    document.Pages.push_back(page);
    return document;
}

} // namespace

TEST(PrintQueueWindow, ListsWaitingDocumentsAndMovesDropsOrRetriesThem) {
    ScopedWorkDir dir;
    // Points the home variable at the test directory; files names a printer that writes into out.
    ScopedEnv home("TAVERNICA_HOME", dir.path());
    const QString files = u"file:"_s + dir.file(u"out"_s);
    TPrintQueueOptions options;
    options.Folder = dir.file(u"queue"_s);
    options.FirstRetryMs = 60000; // nothing retried unless asked
    TPrintQueues queues(options);
    const QString receipt = queues.Add({SmallDocument(), kDeadPrinter, u"Účtenka"_s});
    const QString ticket = queues.Add({SmallDocument(), kDeadPrinter, u"Bon"_s});
    queues.Add({SmallDocument(), kDeadPrinter, u"Náhled"_s});
    // Waits for each job's first try to end, so the list shows one attempt for the first job.
    ASSERT_TRUE(queues.WaitSettled(5000));

    // The window's printer list holds the dead printer and the file printer.
    TFormPrintQueue window(queues, [&] { return QStringList{kDeadPrinter, files}; });
    window.RefreshForm();
    ASSERT_EQ(window.ListJobs->count(), 3);
    const QString first = window.ListJobs->item(0)->text();
    EXPECT_TRUE(first.startsWith(kDeadPrinter + u" – Účtenka, před "_s)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"pokusů 1"_s)) << first.toStdString();

    // Sent to another printer: the chooser offers the others, the document prints there.
    ASSERT_TRUE(window.SelectId(ticket));
    std::size_t offered = 0;
    {
        // Answers the printer chooser by clicking its last button; it offers one button, so the
        // printer the job waits for is left out.
        ModalAnswer choose([&](QDialog& aDialog) {
            auto& chooser = static_cast<TFormPrinterChoice&>(aDialog);
            offered = chooser.PrinterButtons().size();
            chooser.PrinterButtons().back()->click();
            return int(QDialog::Accepted);
        });
        window.ButtonMove->click();
    }
    EXPECT_EQ(offered, 1u) << "not the printer it waits for";
    // The moved ticket prints as one PDF in out and leaves the list.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return QDir(dir.file(u"out"_s)).entryList({u"Bon*.pdf"_s}, QDir::Files).size() == 1;
        },
        5000));
    window.RefreshForm();
    EXPECT_EQ(window.ListJobs->count(), 2);

    // Dropped after a confirmation; a "no" keeps it.
    ASSERT_TRUE(window.SelectId(receipt));
    {
        // A No keeps the receipt; a Yes then removes it from the queue, the list and the folder,
        // where one job file remains.
        BoxRecorder no(QMessageBox::No);
        window.ButtonDrop->click();
        ASSERT_EQ(no.boxes.size(), 1u);
    }
    EXPECT_EQ(queues.Waiting(), 2);
    {
        BoxRecorder yes(QMessageBox::Yes);
        window.ButtonDrop->click();
    }
    EXPECT_EQ(queues.Waiting(), 1);
    EXPECT_EQ(window.ListJobs->count(), 1);
    EXPECT_EQ(QDir(options.Folder).entryList({u"*.job"_s}).size(), 1);

    // Printing again tries at once, not after the long wait.
    window.ListJobs->setCurrentRow(0);
    ASSERT_EQ(queues.State()[0].Jobs[0].Attempts, 0);
    // The remaining job shows 0 attempts; a retry makes it try within 5 s, although the first
    // retry is a minute away.
    window.ButtonRetry->click();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto state = queues.State();
            return !state.empty() && state[0].Jobs[0].Attempts >= 1;
        },
        5000));
}

TEST(PrintQueueWindow, AgeInWords) {
    const struct {
        qint64 seconds;
        const char16_t* text;
    } cases[] = {{-5, u"před 0 s"},
                 {59, u"před 59 s"},
                 {60, u"před 1 min"},
                 {3599, u"před 59 min"},
                 {3600 * 2 + 300, u"před 2 h 5 min"},
                 {3600 * 72, u"před 3 dny"}};
    // Stamps are in milliseconds, so each case's seconds are multiplied by 1000; a negative age
    // reads as 0 s, 7500 s as 2 h 5 min, and 72 h as 3 days.
    for (const auto& test : cases)
        EXPECT_EQ(JobAgeText(1000000, 1000000 + test.seconds * 1000),
                  QString::fromUtf16(test.text));
}
