/*
 * Drives the "Inventura" window of a full terminal against its E2eServer. The window is reached
 * through OpenStockTaking, whose ModalAnswer shows the dialog for real, runs a test body inside it
 * and returns its result. A QueuedScale feeds the terminal's TDymoScale the grams the test queues,
 * and Weigh makes each reading current before a scale button is pressed. The tests check that
 * counts are kept across closings, stored in the server's stock_counts table and printed, that
 * category buttons wrap on a narrow window, and that a refused or offline send keeps the values.
 */
#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "backoffice/scale/DymoScale.h"
#include "backoffice/stock/FormStockTaking.h"
#include "backoffice/stock/StockInput.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "shell/FormMain.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stock item IDs; they key both aDialog.Input and the rows read back from stock_counts.
constexpr int kLager = 1;     // Sudy a lahvové pivo, l
constexpr int kDarkLager = 2; // Sudy a lahvové pivo, l
constexpr int kSlivovice = 5; // Lihoviny: pack 700, empty 500 g, full 1180 g
constexpr int kSpirits = 2;   // the category

// A scale whose reports the test queues, in grams.
class QueuedScale : public THidController {
public:
    // Owned by the test, so the deque must outlive the scale; it is shared with every Device that
    // Open makes.
    std::deque<int>* grams;
    explicit QueuedScale(std::deque<int>* aGrams) : grams(aGrams) {}

private:
    class Device : public THidDevice {
    public:
        explicit Device(std::deque<int>* aGrams) : fGrams(aGrams) {}
        // Each call takes one queued value and writes a six-byte report with the grams
        // little-endian in the last two bytes, so 840 becomes 0x48 then 0x03. An empty queue
        // returns 0, meaning no report.
        int Read(std::span<uint8_t> aBuffer) override {
            if (fGrams->empty())
                return 0;
            const int value = fGrams->front();
            fGrams->pop_front();
            const uint8_t report[] = {3, 4, 2, 0, uint8_t(value & 0xFF), uint8_t(value >> 8)};
            // Assumes aBuffer holds at least six bytes.
            std::copy(std::begin(report), std::end(report), aBuffer.begin());
            return static_cast<int>(std::size(report));
        }

    private:
        std::deque<int>* fGrams;
    };

public:
    // Reports one device under the vendor asked for, with TDymoScale::kFirstProductID as its
    // product.
    std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) override {
        return {{u"scale"_s, aVendorID, TDymoScale::kFirstProductID}};
    }
    // The path is ignored; every opened device reads the same queue.
    std::unique_ptr<THidDevice> Open(const QString&) override {
        return std::make_unique<Device>(grams);
    }
};

// Puts the scale's next reading in place through its report path.
void Weigh(TFormMain& aForm, std::deque<int>& aQueue, int aGrams) {
    // The value is queued and the reports are read at once, so the reading is in place before the
    // test presses a scale button.
    aQueue.push_back(aGrams);
    static_cast<TDymoScale*>(aForm.GetDymoScale())->ReadReports();
}

// A failed ASSERT here only leaves Type; the caller carries on. The click gives the box focus so
// the key clicks reach it.
void Type(TStockInput* aInput, const QString& aKeys) {
    ASSERT_NE(nullptr, aInput);
    QTest::mouseClick(aInput, Qt::LeftButton);
    QTest::keyClicks(aInput, aKeys);
}

// Opens "Inventura" shown for real (the boxes take the focus) and hands the window to aAct.
int OpenStockTaking(E2eTerminal& aTerminal, const std::function<void(TFormStockTaking&)>& aAct) {
    // Stays -1 if the click never runs the window modally.
    int result = -1;
    ModalAnswer answer([&](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormStockTaking&>(aDialog);
        dialog.show();
        dialog.activateWindow();
        // The main window may still hold the focus when the window system says active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }));
        aAct(dialog);
        result = dialog.result();
        // Hidden again so the next opening starts from a hidden window.
        dialog.hide();
        return result;
    });
    aTerminal.form().ButtonInventuraClick();
    return result;
}

QList<std::pair<int, double>> CountsOnServer(const QString& aDatabase) {
    QList<std::pair<int, double>> counts;
    {
        // The connection lives in its own scope, so db and query are gone before removeDatabase
        // drops the named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"stock-check"_s);
        db.setDatabaseName(aDatabase);
        EXPECT_TRUE(db.open());
        QSqlQuery query(u"SELECT stock_item_id, value FROM stock_counts ORDER BY stock_item_id"_s,
                        db);
        while (query.next())
            counts.append({query.value(0).toInt(), query.value(1).toDouble()});
    }
    QSqlDatabase::removeDatabase(u"stock-check"_s);
    return counts;
}

} // namespace

TEST(StockTaking, CountsTypedAndWeighedAreKeptUntilSentAndPrinted) {
    E2eTerminal terminal(u"127.0.0.204"_s, 1, u"1111"_s);
    terminal.start();
    std::deque<int> grams;
    auto scale = std::make_unique<TDymoScale>(nullptr, std::make_unique<QueuedScale>(&grams));
    scale->CheckDevices();
    terminal.form().SetDymoScale(std::move(scale));

    OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        ASSERT_EQ(4u, aDialog.CategoryButtons().size());
        EXPECT_EQ(u"Sudy a lahvové pivo"_s, aDialog.CategoryButtons()[0]->text());
        EXPECT_TRUE(aDialog.CategoryButtons()[0]->Checked());
        EXPECT_TRUE(aDialog.ButtonCloseOrders->isEnabled());

        // A point becomes the comma; a second comma and letters are refused.
        Type(aDialog.Input(kLager), u"2.5,a"_s);
        EXPECT_EQ(u"2,5"_s, aDialog.Input(kLager)->text());

        Type(aDialog.Input(kDarkLager), u"1,5"_s);
        // 1,5 typed plus 250 g added gives 1,75, so 250 g counts as 0,25 here.
        Weigh(terminal.form(), grams, 250);
        aDialog.ButtonFromScaleAdd->click();
        EXPECT_EQ(u"1,75"_s, aDialog.Input(kDarkLager)->text());

        // A weighed pack of spirits is its content: 840 g in a 500–1180 g bottle of 0,7 l.
        aDialog.CategoryButtons()[1]->click();
        EXPECT_FALSE(aDialog.CategoryButtons()[0]->Checked());
        EXPECT_FALSE(aDialog.Input(kLager)->isVisible());
        ASSERT_TRUE(aDialog.Input(kSlivovice)->isVisible());
        // The box is focused first, since ButtonFromScale fills the focused box.
        QTest::mouseClick(aDialog.Input(kSlivovice), Qt::LeftButton);
        Weigh(terminal.form(), grams, 840);
        aDialog.ButtonFromScale->click();
        // (840 − 500) / (1180 − 500) × 0,7 = 340 / 680 × 0,7 = 0,35.
        EXPECT_EQ(u"0,35"_s, aDialog.Input(kSlivovice)->text());
        // Closes without sending; the counts must survive to the next opening.
        aDialog.ButtonClose->click();
    });

    // Closed without confirming: the next opening shows the counts again.
    const QStringList before = terminal.printedFiles();
    const int result = OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        EXPECT_EQ(u"2,5"_s, aDialog.Input(kLager)->text());
        EXPECT_EQ(u"1,75"_s, aDialog.Input(kDarkLager)->text());
        EXPECT_EQ(u"0,35"_s, aDialog.Input(kSlivovice)->text());
        EXPECT_TRUE(aDialog.ButtonPrint->Checked());
        // Sends the counts, and prints them because ButtonPrint is checked.
        aDialog.ButtonCloseOrders->click();
    });
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(
        (QList<std::pair<int, double>>{{kLager, 2.5}, {kDarkLager, 1.75}, {kSlivovice, 0.35}}),
        CountsOnServer(terminal.server().home() + u"/server.sqlite"_s));
    QStringList printed = terminal.printedFiles();
    for (const QString& file : before)
        printed.removeAll(file);
    // Exactly one ticket must come from the send.
    ASSERT_EQ(1, printed.size());
    const QString ticket = PdfText(terminal.server().printsFolder() + u'/' + printed[0]);
    EXPECT_TRUE(ticket.contains(u"INVENTURA"_s)) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(u"Lihoviny"_s)) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(u"1,75 l"_s)) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(u"0,35 l"_s)) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains(u"Víno"_s)) << ticket.toStdString(); // nothing counted
    EXPECT_EQ(u"Vytvořená inventura"_s, terminal.form().GetTimeline().Entries().back().action);

    // Sent: the boxes start empty.
    OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        // After a successful send, both the box and the stored values are empty.
        EXPECT_TRUE(aDialog.Input(kLager)->text().isEmpty());
        EXPECT_TRUE(aDialog.Values().isEmpty());
        aDialog.ButtonClose->click();
    });
}

TEST(StockTaking, CategoriesWrapOnANarrowWindowAndTheProductsStartBelowTheLastRow) {
    E2eTerminal terminal(u"127.0.0.205"_s, 1, u"1111"_s);
    terminal.start();
    OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        aDialog.ClearForm();
        aDialog.resize(400, 500);
        aDialog.FormActivate();
        const auto& buttons = aDialog.CategoryButtons();
        ASSERT_EQ(4u, buttons.size());
        // At width 400 the four buttons sit two to a row. The left column is at x 14 and the right
        // at x 148, and the rows are 45 apart (112, 157).
        EXPECT_EQ(QPoint(14, 112), buttons[0]->pos());
        EXPECT_EQ(QPoint(148, 112), buttons[1]->pos());
        EXPECT_EQ(QPoint(14, 157), buttons[2]->pos());
        EXPECT_EQ(QPoint(148, 157), buttons[3]->pos());
        const QWidget* panel = aDialog.findChild<QWidget*>(u"PanelCategory1"_s);
        ASSERT_NE(nullptr, panel);
        // The product panel starts 50 below the last row's top, at 207. Its height is 500 − 157 −
        // 142 = 201.
        EXPECT_EQ(157 + 50, panel->y());
        EXPECT_EQ(500 - 157 - 142, panel->height());
        aDialog.ButtonClose->click();
    });
}

TEST(StockTaking, ARefusedOrUnsentCountKeepsTheWindowAndTheValues) {
    E2eTerminal terminal(u"127.0.0.206"_s, 1, u"1111"_s);
    terminal.start();
    BoxRecorder boxes;
    OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        Type(aDialog.Input(kLager), u"3"_s);
        const int user = GetUser().ID;
        // An unknown user makes the server refuse the send. The real ID is restored right after,
        // so later steps run as the signed-in user.
        GetUser().ID = 999; // a user the server does not know
        aDialog.ButtonCloseOrders->click();
        GetUser().ID = user;
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(u"Inventuru se nepodařilo odeslat"_s, boxes.boxes[0].text);
        // With the server stopped, the second send cannot reach it. No new box appears, the result
        // stays 0 and the typed 3 remains.
        terminal.server().stop();
        aDialog.ButtonCloseOrders->click();
        EXPECT_EQ(1u, boxes.boxes.size()); // not sent: nothing to say, the window stays
        EXPECT_EQ(0, aDialog.result());
        EXPECT_EQ(u"3"_s, aDialog.Input(kLager)->text());
        aDialog.ButtonClose->click();
    });
    // Offline the sheet cannot load: nothing to confirm.
    OpenStockTaking(terminal, [&](TFormStockTaking& aDialog) {
        // Offline, the sheet cannot load, so there are no categories and confirm and print are
        // disabled.
        EXPECT_TRUE(aDialog.CategoryButtons().empty());
        EXPECT_FALSE(aDialog.ButtonCloseOrders->isEnabled());
        EXPECT_FALSE(aDialog.ButtonPrint->isEnabled());
        aDialog.ButtonClose->click();
    });
    // The window stays a child of the form after closing, and it still holds the unsent 3 for the
    // lager.
    EXPECT_EQ(u"3"_s, terminal.form().findChild<TFormStockTaking*>()->Values().value(kLager));
}
