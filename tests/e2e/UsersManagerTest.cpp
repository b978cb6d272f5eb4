/*
 * Drives the settings manager window of a signed-in terminal through its real buttons, sliders and
 * edit fields, checking after each step what lands in the local settings store. One test goes
 * through the print tab: toggles, sliders, bon numbering, kitchen tickets, display zoom and the
 * bills printer chooser with a stubbed printer list. Another checks the orders tab after an order
 * is created on the server, and the last checks that the manager's windows are gone after a
 * sign-out. The local settings and the printer list source are shared by all steps, so the first
 * test puts back what it changes before the window closes.
 */
#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "backoffice/settings/FormUsersManager.h"
#include "backoffice/settings/PrinterChoice.h"
#include "backoffice/settings/SettingPanel.h"
#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "dialogs/orders/FrameOrdersList.h"
#include "prints/report/PrinterList.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "shell/FormMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScreen>
#include <QSlider>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the window with the keypad button, as a person would, and then finds it among the main
// form's children instead of keeping a pointer from the button.
TFormUsersManager& OpenManager(E2eTerminal& aTerminal) {
    aTerminal.form().Keypad().ButtonSpravce->click();
    auto* manager = aTerminal.form().findChild<TFormUsersManager*>();
    EXPECT_NE(nullptr, manager);
    return *manager;
}

} // namespace

TEST(UsersManager, EveryRowWritesItsSettingAtOnce) {
    E2eTerminal terminal(u"127.0.0.207"_s, 1, u"1111"_s);
    terminal.start();
    TFormUsersManager& manager = OpenManager(terminal);
    ASSERT_TRUE(manager.isVisible());
    EXPECT_TRUE(manager.TabPrint->Checked());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window takes the middle 80% of the primary screen: on a 1920×1080 screen it sits at
    // (192, 108) and is 1536×864.
    EXPECT_EQ(QRect(screen.width() / 10, screen.height() / 10, screen.width() * 8 / 10,
                    screen.height() * 8 / 10),
              manager.geometry());

    struct Toggle {
        TRestActionButton* button;
        const char* key;
    };
    for (const Toggle& t : {Toggle{manager.CheckGroupProducts, "GroupProductsInPrintBons"},
                            Toggle{manager.CheckOtherProducts, "OtherProductsPrintBons"},
                            Toggle{manager.ButtonMoveOpenedOrder, "EnableMoveOpenedOrder"},
                            Toggle{manager.ButtonKitchenProduction, "KitchenProduction"},
                            Toggle{manager.ButtonSpeedPayment, "EnableSpeedPayment"},
                            Toggle{manager.ButtonLogoutAfterDeadline, "LogoutAfterDeadline"},
                            Toggle{manager.ButtonDeadlineManagersOnly, "DeadlineManagersOnly"},
                            Toggle{manager.ButtonTouchKeyboard, "TouchKeyboard"},
                            Toggle{manager.ButtonWindowMode, "WindowMode"},
                            Toggle{manager.ButtonPrintWithSlip, "PrintWithSlip"},
                            Toggle{manager.ButtonEnableMap, "EnableMap"}}) {
        const QString key = QString::fromLatin1(t.key);
        const bool before = t.button->Checked();
        // Each button is clicked twice, first to the opposite state and then back, so every
        // setting ends as it started and later steps see the defaults.
        for (const bool expected : {!before, before}) {
            t.button->click();
            EXPECT_EQ(expected, t.button->Checked()) << t.key;
            EXPECT_EQ(expected, GetLocalSetingBool(key)) << t.key;
            // Only the other-products toggle also enables or disables the button for its own
            // printer.
            if (t.button == manager.CheckOtherProducts) {
                EXPECT_EQ(expected, manager.ButtonOtherPrinter->isEnabled());
            }
        }
    }

    // Sliders: the value, and the description that names it.
    struct Slide {
        QSlider* slider;
        const char* key;
        int value;
        TSettingPanel* panel;
        QString ending;
    };
    for (const Slide& s : {Slide{manager.TrackBarTicketWidth, "PrintTicketWidth", 58,
                                 manager.PanelTicketWidth, u"nastavena na 58 mm."_s},
                           Slide{manager.TrackBarTicketMargin, "PrintTicketMargin", 12,
                                 manager.PanelTicketMargin, u"nastaveno na 12 mm."_s},
                           Slide{manager.TrackBarFontSize, "PrintFontSize", -3,
                                 manager.PanelFontSize, u"nastavena na -3."_s},
                           Slide{manager.TrackBarFontSize, "PrintFontSize", 2,
                                 manager.PanelFontSize, u"nastavena na +2."_s}}) {
        // Setting the value from code is enough to write the setting; no release of the slider is
        // needed.
        s.slider->setValue(s.value);
        EXPECT_EQ(s.value, GetLocalSetingInt(QString::fromLatin1(s.key))) << s.key;
        // The font size text gives a sign to positive values, so 2 reads "+2" while -3 reads "-3".
        EXPECT_TRUE(s.panel->Description()->text().endsWith(s.ending))
            << s.panel->Description()->text().toStdString();
    }

    // Numbering on restarts at 000; off leaves the number.
    SetLocalSeting(u"BonNumber"_s, 9);
    // Switching numbering on restarts it, so the 9 stored just before becomes 0; switching it off
    // later leaves the 4 as it is.
    manager.ButtonBonCounter->click();
    EXPECT_TRUE(GetLocalSetingBool(u"BonCounter"_s));
    EXPECT_EQ(0, GetLocalSetingInt(u"BonNumber"_s));
    SetLocalSeting(u"BonNumber"_s, 4);
    manager.ButtonBonCounter->click();
    EXPECT_FALSE(GetLocalSetingBool(u"BonCounter"_s));
    EXPECT_EQ(4, GetLocalSetingInt(u"BonNumber"_s));

    // Kitchen tickets beside production only while production is on.
    ASSERT_FALSE(manager.ButtonKitchenProduction->Checked());
    // Forced kitchen tickets start out on here, so this first click turns them off.
    manager.CheckForceBonPrint->click();
    EXPECT_FALSE(manager.CheckForceBonPrint->Checked());
    EXPECT_FALSE(GetLocalSetingBool(u"ForceBonPrint"_s));
    EXPECT_TRUE(manager.ButtonBonsPrinter->isEnabled());
    // With production on and forced tickets off, no kitchen tickets are printed, so their printer
    // cannot be chosen; turning forced tickets on enables it again.
    manager.ButtonKitchenProduction->click();
    EXPECT_FALSE(manager.ButtonBonsPrinter->isEnabled()); // no kitchen tickets
    manager.CheckForceBonPrint->click();
    EXPECT_TRUE(GetLocalSetingBool(u"ForceBonPrint"_s));
    EXPECT_TRUE(manager.ButtonBonsPrinter->isEnabled());
    // Turning production off also clears forced tickets, both on the button and in the store.
    manager.ButtonKitchenProduction->click();
    EXPECT_FALSE(manager.CheckForceBonPrint->Checked());
    EXPECT_FALSE(GetLocalSetingBool(u"ForceBonPrint"_s));

    // The font zoom lays the main window out again at once.
    const int fontSize = ViewSettings().FontSize;
    // A zoom of 100 makes the view settings report a larger font than before, read again right
    // after the slider moves.
    manager.TrackBarDisplayZoom->setValue(100);
    EXPECT_EQ(100, GetLocalSetingInt(u"DisplayZoom"_s));
    EXPECT_GT(ViewSettings().FontSize, fontSize);
    manager.TrackBarLayoutZoom->setValue(80);
    EXPECT_EQ(80, GetLocalSetingInt(u"DisplayLayoutZoom"_s));

    // Printers: the system's, then the folder printer the settings name.
    GetPrinterList().SetSource(
        [] {
            return QStringList{u"Pokladna"_s, u"Kuchyně"_s};
        },
        [] { return u"Pokladna"_s; });
    const QString folder = GetLocalSetingText(u"BillsPrinter"_s);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        bool shown = false;
        int systemDialogs = 0;
        // Answers every modal dialog opened during the click. The system print dialog that the
        // set-up button opens is counted and rejected; the chooser is driven by hand and closed
        // with OK or Cancel according to the pass.
        ModalAnswer answer([&](QDialog& aDialog) {
            if (qobject_cast<QPrintDialog*>(&aDialog)) {
                ++systemDialogs; // the system's set-up dialog, cancelled
                return int(QDialog::Rejected);
            }
            auto& chooser = dynamic_cast<TFormPrinterChoice&>(aDialog);
            shown = true;
            EXPECT_EQ(3u, chooser.PrinterButtons().size());
            EXPECT_EQ(2, chooser.SelectedIndex()); // the folder printer now in use
            EXPECT_FALSE(chooser.ButtonSetup->isEnabled());
            chooser.PrinterButtons()[1]->click();
            EXPECT_TRUE(chooser.ButtonSetup->isEnabled());
            chooser.ButtonSetup->click();
            EXPECT_EQ(1, systemDialogs);
            // Rejecting the system set-up dialog does not change the printer picked in the
            // chooser.
            EXPECT_EQ(1, chooser.SelectedIndex());
            (confirm ? chooser.ButtonOK : chooser.ButtonCancel)->click();
            return chooser.result();
        });
        manager.ButtonBillsPrinter->click();
        EXPECT_TRUE(shown);
        // A cancelled chooser leaves the folder printer and index 0; a confirmed one stores
        // "Kuchyně" at index 1.
        EXPECT_EQ(confirm ? u"Kuchyně"_s : folder, GetLocalSetingText(u"BillsPrinter"_s));
        EXPECT_EQ(confirm ? 1 : 0, GetLocalSeting(u"BillsPrinterIndex"_s, 0));
        // Restored so that the second pass starts from the folder printer again.
        SetLocalSeting(u"BillsPrinter"_s, folder);
    }
    // Receipt printers are typed on the print tab; one that could not be reached is refused
    // with its reason and the stored text comes back.
    const QString receiptPrinter = u"escpos:tcp://127.0.40.11:9100"_s;
    const auto type = [&](const QString& aText) {
        manager.EditEscPosPrinters->setText(aText);
        // setText alone does not store anything; emitting editingFinished commits the text, the
        // same as a user leaving the field.
        Q_EMIT manager.EditEscPosPrinters->editingFinished();
    };
    {
        MessageRecorder refused;
        // Port 99999 is above 65535. The whole entry is refused, including the valid printer
        // before it, so the setting stays empty and the field shows the stored text again.
        type(receiptPrinter + u"; escpos:tcp://127.0.40.11:99999"_s);
        ASSERT_EQ(1u, refused.messages.size());
        EXPECT_TRUE(refused.messages[0].second.startsWith(
            u"Tiskárnu \"escpos:tcp://127.0.40.11:99999\" nelze použít"_s))
            << refused.messages[0].second.toStdString();
        EXPECT_EQ(QString(), GetLocalSetingText(u"EscPosPrinters"_s));
        EXPECT_EQ(QString(), manager.EditEscPosPrinters->text());
    }
    // The spaces around the entry are trimmed, and the "=384" suffix is kept in the stored text.
    type(u" "_s + receiptPrinter + u"=384 "_s);
    EXPECT_EQ(receiptPrinter + u"=384"_s, GetLocalSetingText(u"EscPosPrinters"_s));
    // A receipt printer of the setting comes after the system's and is chosen like them;
    // it has no system set-up dialog.
    {
        ModalAnswer answer([&](QDialog& aDialog) {
            auto& chooser = dynamic_cast<TFormPrinterChoice&>(aDialog);
            // With the receipt printer added there are four choices, and it is third, between the
            // system printers and the folder printer.
            EXPECT_EQ(4u, chooser.PrinterButtons().size());
            chooser.PrinterButtons()[2]->click();
            EXPECT_FALSE(chooser.ButtonSetup->isEnabled());
            chooser.ButtonOK->click();
            return chooser.result();
        });
        manager.ButtonBillsPrinter->click();
    }
    EXPECT_EQ(receiptPrinter, GetLocalSetingText(u"BillsPrinter"_s));
    manager.CheckCashDrawer->click();
    EXPECT_TRUE(GetLocalSetingBool(u"EscPosCashDrawer"_s)) << "the cash drawer's toggle";
    manager.CheckCashDrawer->click();
    EXPECT_FALSE(GetLocalSetingBool(u"EscPosCashDrawer"_s));
    // The cash drawer toggles do not move the chosen printer's index away from 2.
    EXPECT_EQ(2, GetLocalSeting(u"BillsPrinterIndex"_s, 0));
    SetLocalSeting(u"BillsPrinter"_s, folder);
    SetLocalSeting(u"EscPosPrinters"_s, QString());
    // Empty sources hand the printer list back to the real system after the stubbing above.
    GetPrinterList().SetSource({}, {});

    manager.ButtonClose->click();
    EXPECT_FALSE(manager.isVisible());
    // Closing through the close button counts as accepting the dialog.
    EXPECT_EQ(QDialog::Accepted, manager.result());
    // Reopened, the controls show what was written.
    OpenManager(terminal);
    EXPECT_EQ(58, manager.TrackBarTicketWidth->value());
    EXPECT_TRUE(manager.TabPrint->Checked());
    manager.ButtonClose->click();
}

TEST(UsersManager, OrdersTabListsTheUnclosedOrders) {
    E2eTerminal terminal(u"127.0.0.208"_s, 1, u"1111"_s);
    terminal.start();
    // Records any message box, so the checks below can prove that neither opening the tab nor
    // reloading it shows one.
    BoxRecorder boxes;
    TFormUsersManager& manager = OpenManager(terminal);
    manager.TabOrders->click();
    EXPECT_TRUE(manager.TabOrders->Checked());
    EXPECT_FALSE(manager.TabPrint->Checked());
    EXPECT_TRUE(manager.FrameOrdersList->isVisible());
    // No order exists yet, so the list starts with no buttons.
    EXPECT_TRUE(manager.FrameOrdersList->Buttons().empty());
    EXPECT_TRUE(boxes.boxes.empty());

    terminal.openTable(u"51"_s);
    terminal.addProduct(1, 2);
    TDeskOperations& desk = terminal.form().Desk();
    desk.CloseDesk(false);
    TClientRequestOrders pay;
    // Creates the order straight through the API for the table that was just closed, paid in cash
    // by the signed-in user.
    ASSERT_TRUE(pay.ExecuteCreateByDesk(desk.GetDesk()->ID, u"NORMAL"_s, u"CASH"_s, QString(),
                                        GetUser().ID));
    ASSERT_TRUE(pay.Response.Status);
    // The test leaves the tab and comes back before it expects to see the new order.
    manager.TabOther->click();
    EXPECT_FALSE(manager.FrameOrdersList->isVisible());
    manager.TabOrders->click();
    ASSERT_EQ(1u, manager.FrameOrdersList->Buttons().size());
    // Each list button is tagged with its order's ID.
    EXPECT_EQ(pay.Response.Order->ID, manager.FrameOrdersList->Buttons()[0]->Tag());
    EXPECT_TRUE(boxes.boxes.empty());
    manager.ButtonClose->click();
}

// A manager signs out with the settings manager open and an order's detail open over it: the
// next user finds neither.
TEST(UsersManager, TheManagersWindowsCloseAtTheSignOut) {
    E2eTerminal terminal(u"127.0.0.209"_s, 1, u"1111"_s);
    terminal.start();
    TFormUsersManager& manager = OpenManager(terminal);
    ASSERT_TRUE(manager.isVisible());
    // A plain dialog whose parent is the manager window; the sign-out is expected to hide it as
    // well.
    auto* detail = new QDialog(&manager); // stands for a window opened over it
    detail->show();
    // The logout button is found by its object name on the main form and clicked, with the
    // settings manager still open.
    terminal.form().findChild<TRestActionButton*>(u"ButtonLogout"_s)->click();
    EXPECT_FALSE(GetUser().Exists);
    EXPECT_FALSE(manager.isVisible());
    EXPECT_FALSE(detail->isVisible());
}
