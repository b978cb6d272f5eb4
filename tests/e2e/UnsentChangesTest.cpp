#include "E2eTerminal.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/bill/DeskOperations.h"
#include "orders/bill/BillOperation.h"
#include "orders/journal/UnsentJournal.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/MainLifecycle.h"
#include "shell/MainUnsent.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::Literals::StringLiterals;

// Lines the server has not taken survive a failed send, a table switch, a sign-out, the
// server's absence and the terminal's own death, and reach the server once.
namespace {

constexpr int kLager = 1;     // 59 Kč
constexpr int kHermelin = 38; // 89 Kč

using TCounts = std::map<int, Extended>; // product → items

TCounts ServerCounts(int aDeskID) {
    TCounts counts;
    TClientRequestDeskItems request;
    if (request.ExecuteList(aDeskID) && request.Response.OrderItems)
        for (const auto& line : *request.Response.OrderItems)
            counts[line->IDProduct] += line->Count;
    return counts;
}

std::optional<std::vector<TBillOperation>> Journaled(const TUnsentJournal& aJournal, int aDeskID) {
    const auto entry = aJournal.Find(JournalServerKey(), aDeskID);
    return entry ? ReadOperations(entry->Operations) : std::nullopt;
}

// The items the journaled operations add, by product.
TCounts JournaledCounts(const TUnsentJournal& aJournal, int aDeskID) {
    TCounts counts;
    if (const auto operations = Journaled(aJournal, aDeskID))
        for (const TBillOperation& operation : *operations)
            if (operation.Kind == TBillOperation::TKind::AddProduct)
                counts[operation.Line->IDProduct] += operation.Count;
    return counts;
}

// Answers a question with Yes and anything else with OK, keeping what was asked.
class Answers {
public:
    explicit Answers(std::function<void(const QString&)> aWhileShown = {}) {
        MessageBox::SetAnswerer([this, aWhileShown](const MessageBox::Request& aRequest) {
            texts << aRequest.text;
            if (aWhileShown)
                aWhileShown(aRequest.text);
            return aRequest.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    // A box after this scope fails its test with its text instead of waiting for a person.
    ~Answers() { FailOnUnexpectedBoxes(); }
    QStringList texts;
};

} // namespace

TEST(UnsentChanges, TheJournalHoldsWhatTheServerHasNotTakenUntilASendOrAPayment) {
    E2eTerminal terminal(u"127.0.41.1"_s);
    terminal.start();
    TUnsentJournal* journal = terminal.form().Unsent().Journal();
    ASSERT_NE(nullptr, journal);
    ASSERT_TRUE(journal->IsOpen());
    terminal.openTable(u"8"_s);
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    EXPECT_FALSE(journal->Find(JournalServerKey(), deskID));

    // On disk when the tap returns, before the event loop can paint it.
    terminal.addProduct(kLager, 2);
    const auto entry = journal->Find(JournalServerKey(), deskID);
    ASSERT_TRUE(entry);
    EXPECT_EQ(u"Stůl 8"_s, entry->DeskName);
    EXPECT_EQ(u"Petr Svoboda"_s, entry->UserName);
    EXPECT_EQ((TCounts{{kLager, 2}}), JournaledCounts(*journal, deskID));
    EXPECT_TRUE(terminal.form().StatusText().contains(u"Neodeslané změny: Stůl 8 ("_s));

    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_EQ((TCounts{{kLager, 2}}), ServerCounts(deskID));
    EXPECT_FALSE(journal->Find(JournalServerKey(), deskID));
    EXPECT_FALSE(terminal.form().StatusText().contains(u"Neodeslané"_s));

    // A cancelled item the server took leaves the line not yet sent journaled as it was.
    terminal.openTable(u"8"_s);
    terminal.addProduct(kHermelin, 1);
    int sentLine = 0;
    for (const auto& line : terminal.form().MainBill().Lines())
        if (line->IDProduct == kLager && line->ID != 0)
            sentLine = line->Key;
    ASSERT_NE(0, sentLine);
    desk.SaveStorno(sentLine, 1, 59, false);
    EXPECT_EQ((TCounts{{kLager, 1}}), ServerCounts(deskID));
    EXPECT_EQ((TCounts{{kHermelin, 1}}), JournaledCounts(*journal, deskID));

    // A table note and a line joining a sent one are journaled as what is new only.
    terminal.openTable(u"8"_s);
    terminal.addProduct(kLager, 1);
    terminal.addProduct(kHermelin, 1);
    terminal.form().MainBill().SetNote(u"k oknu"_s);
    EXPECT_EQ((TCounts{{kLager, 1}, {kHermelin, 1}}), JournaledCounts(*journal, deskID));
    const auto operations = Journaled(*journal, deskID);
    ASSERT_TRUE(operations);
    ASSERT_FALSE(operations->empty());
    EXPECT_EQ(TBillOperation::TKind::DeskNote, operations->back().Kind);
    EXPECT_EQ(u"k oknu"_s, operations->back().Text);

    // A reload of the table (a notification) keeps every one of them, journaled and shown.
    desk.RefreshSez();
    EXPECT_EQ((TCounts{{kLager, 1}, {kHermelin, 1}}), JournaledCounts(*journal, deskID));
    Extended lagers = 0;
    for (const auto& line : terminal.form().MainBill().Lines())
        if (line->IDProduct == kLager)
            lagers += line->Count;
    EXPECT_EQ(2, lagers); // the one sent and the one journaled

    // Paid with all of it: the journal is empty.
    ASSERT_TRUE(desk.CloseOrder(false, {}, desk.Bill().Revision()));
    EXPECT_EQ((TCounts{}), ServerCounts(deskID));
    EXPECT_FALSE(journal->Find(JournalServerKey(), deskID));
    EXPECT_TRUE(journal->Entries(JournalServerKey()).empty());
}

TEST(UnsentChanges, ATerminalKilledBeforeTheSendLosesNoTappedLineAndSendsEachOnce) {
    // Signed in only after the other terminal died: the journal file is the shared one.
    E2eTerminal terminal(u"127.0.41.2"_s);
    QProcess killed;
    killed.setProcessChannelMode(QProcess::SeparateChannels);
    killed.start(QString::fromUtf8(TAVERNICA_JOURNAL_TERMINAL_PATH),
                 {terminal.server().address(), u"8"_s, u"1:2"_s, u"38:1"_s});
    ASSERT_TRUE(killed.waitForStarted(5000));
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    while (!said.contains('\n') && !deadline.hasExpired() && killed.state() == QProcess::Running)
        if (killed.waitForReadyRead(500))
            said += killed.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("tapped "))
        << said.toStdString() << " / " << killed.readAllStandardError().toStdString();
    const int deskID = said.mid(7).trimmed().toInt();
    killed.kill(); // SIGKILL: nothing of the process runs after this
    ASSERT_TRUE(killed.waitForFinished(5000));
    EXPECT_EQ(QProcess::CrashExit, killed.exitStatus());
    EXPECT_TRUE(ServerCounts(deskID).empty());

    {
        BoxRecorder boxes(QMessageBox::No);
        terminal.start();
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(u"Neodeslané změny: Stůl 8 ("_s))
            << boxes.boxes[0].text.toStdString();
        EXPECT_TRUE(boxes.boxes[0].text.contains(u", Petr Svoboda)"_s));
    }
    // The waiter declined: nothing went out; opening the table shows the lines as new.
    EXPECT_TRUE(ServerCounts(deskID).empty());
    terminal.openTable(u"8"_s);
    const TBill& items = terminal.form().MainBill();
    EXPECT_TRUE(items.Changed());
    EXPECT_EQ(2u, items.Lines().size());
    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_EQ((TCounts{{kLager, 2}, {kHermelin, 1}}), ServerCounts(deskID));
    EXPECT_TRUE(terminal.form().Unsent().Journal()->Entries(JournalServerKey()).empty());
    // Opening the table again adds nothing.
    terminal.openTable(u"8"_s);
    EXPECT_FALSE(items.Changed());
    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_EQ((TCounts{{kLager, 2}, {kHermelin, 1}}), ServerCounts(deskID));
}

TEST(UnsentChanges, ChangesMadeWhileTheServerIsDownReachItOnceAfterTheWaiterIsAsked) {
    E2eTerminal terminal(u"127.0.41.3"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    terminal.openTable(u"8"_s);
    ASSERT_NE(nullptr, form.Desk().GetDesk());
    const int deskID = form.Desk().GetDesk()->ID;
    terminal.addProduct(kLager, 1);
    form.Keypad().ButtonCloseTable->click();
    ASSERT_EQ((TCounts{{kLager, 1}}), ServerCounts(deskID));

    terminal.openTable(u"8"_s);
    terminal.server().stop();
    {
        BoxRecorder boxes;
        terminal.addProduct(kLager, 2);
        terminal.addProduct(kHermelin, 1);
        terminal.openTable(u"9"_s);              // another table: the server does not answer
        form.Keypad().ButtonCloseTable->click(); // the send fails
        form.Lifecycle().Logout();               // and again at the sign-out
        form.Lifecycle().TimerStart.stop();      // the sign-in waits for the server
        ASSERT_EQ(3u, boxes.boxes.size());
        for (const auto& box : boxes.boxes)
            EXPECT_EQ(kServerNotAnswering, box.text);
    }
    TUnsentJournal& journal = *form.Unsent().Journal();
    EXPECT_EQ((TCounts{{kLager, 2}, {kHermelin, 1}}), JournaledCounts(journal, deskID));
    EXPECT_TRUE(form.StatusText().contains(u"Neodeslané změny: Stůl 8 ("_s))
        << form.StatusText().toStdString();

    terminal.server().start();
    TCounts onServerWhenAsked;
    Answers answers([&](const QString&) { onServerWhenAsked = ServerCounts(deskID); });
    form.Lifecycle().TimerStart.start();
    ASSERT_TRUE(WaitUntil([&] { return terminal.signIns() == 2 && GetUser().Exists; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return journal.Entries(JournalServerKey()).empty(); }, 5000));
    ASSERT_EQ(1, answers.texts.size()) << answers.texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(answers.texts[0].startsWith(u"Neodeslané změny: Stůl 8 ("_s));
    EXPECT_EQ((TCounts{{kLager, 1}}), onServerWhenAsked);
    EXPECT_EQ((TCounts{{kLager, 3}, {kHermelin, 1}}), ServerCounts(deskID));
    EXPECT_FALSE(form.StatusText().contains(u"Neodeslané"_s));
    QTest::qWait(300); // a second offer or send would come now
    EXPECT_EQ(1, answers.texts.size());
    EXPECT_EQ((TCounts{{kLager, 3}, {kHermelin, 1}}), ServerCounts(deskID));
}

TEST(UnsentChanges, TheServerAnsweringAgainBringsTheOfferToSend) {
    E2eTerminal terminal(u"127.0.41.4"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    terminal.openTable(u"8"_s);
    ASSERT_NE(nullptr, form.Desk().GetDesk());
    const int deskID = form.Desk().GetDesk()->ID;
    terminal.server().stop();
    {
        BoxRecorder boxes;
        terminal.addProduct(kHermelin, 2);
        form.Keypad().ButtonCloseTable->click();
        ASSERT_EQ(1u, boxes.boxes.size());
    }
    ASSERT_TRUE(WaitUntil([&] { return form.StatusText().startsWith(u"Server neodpovídá"_s); }));
    EXPECT_TRUE(form.Unsent().Probe.isActive());

    terminal.server().start();
    form.Unsent().Probe.setInterval(50);
    Answers answers;
    ASSERT_TRUE(WaitUntil(
        [&] { return form.Unsent().Journal()->Entries(JournalServerKey()).empty(); }, 10000));
    ASSERT_EQ(1, answers.texts.size());
    EXPECT_TRUE(answers.texts[0].startsWith(u"Server opět odpovídá.\nNeodeslané změny: Stůl 8 ("_s))
        << answers.texts[0].toStdString();
    EXPECT_EQ((TCounts{{kHermelin, 2}}), ServerCounts(deskID));
    EXPECT_FALSE(form.Unsent().Probe.isActive());
}

// A journal that is no journal at start: set aside, and the waiter told at the sign-in, not
// only the log.
TEST(UnsentChanges, ADamagedJournalIsToldAtTheSignIn) {
    E2eTerminal terminal(u"127.0.41.5"_s);
    const QString file = terminal.server().home() + u"/data/unsent.sqlite"_s;
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    BoxRecorder boxes;
    terminal.start();
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_TRUE(boxes.boxes[0].text.contains(u"poškozen"_s)) << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.contains(file + u".damaged"_s));
    EXPECT_TRUE(terminal.form().Unsent().Journal()->IsOpen());
}
