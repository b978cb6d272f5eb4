// A scripted session of the terminal without a display: the waiter signs in on the sign-in
// window's keypad, then each step leaves a screenshot of the main window in the output
// folder; the printed documents land in the prints folder.
// Usage: tavernica-demo OUTPUT_FOLDER (settings and machine store from TAVERNICA_HOME and
// TAVERNICA_MACHINE_STORE, as for the terminal).
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "backoffice/closing/FormOrdersDeadline.h"
#include "backoffice/printqueue/FormPrintQueue.h"
#include "backoffice/settings/FormUsersManager.h"
#include "backoffice/stock/FormStockTaking.h"
#include "backoffice/stock/StockInput.h"
#include "backoffice/updater/FormUpdater.h"
#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/orders/FormOrderDetail.h"
#include "dialogs/orders/FrameOrdersList.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/storno/FormDeskStorno.h"
#include "dialogs/transfer/FormDeskTransfer.h"
#include "prints/report/PrinterList.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/buttons/RestOrderButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/calculator/FrameCalculatorMini.h"
#include "screens/keyboard/KeyboardLayout.h"
#include "screens/keyboard/TouchKeyboard.h"
#include "screens/map/FrameMap.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/FormOrderNote.h"
#include "shell/FormMain.h"
#include "shell/MainLifecycle.h"
#include "shell/MainOrderDialogs.h"
#include "shell/MainUnsent.h"
#include "shell/Terminal.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/keypad/CalculatorLogin.h"
#include "signin/login/ServerChoice.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/users/ListUsers.h"
#include "signin/users/UsersList.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <cstdio>

namespace {

const QString kWaiter = QStringLiteral("Petr Svoboda");
const QString kWaiterCode = QStringLiteral("2222");
const QString kManager = QStringLiteral("Jana Nováková");
const QString kManagerCode = QStringLiteral("1111");
// Who the next sign-in is: the waiter, then the manager for discounts and closed orders.
QString gSignInName = kWaiter;
QString gSignInCode = kWaiterCode;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

QString gOut;
int gStep = -1; // the sign-in window is step 0, the main window's steps count from 1

void Settle(int aMs = 100) {
    QEventLoop loop;
    QTimer::singleShot(aMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void Shot(QWidget& aWidget, const QString& aName) {
    Settle();
    const QString file = QDir(gOut).filePath(
        QStringLiteral("%1-%2.png").arg(++gStep, 2, 10, QChar(u'0')).arg(aName));
    aWidget.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// The windows as they stand on the screen, in one picture: a dialog with the keyboard or a
// box beside it.
void ShotTogether(const QList<QWidget*>& aWindows, const QString& aName) {
    Settle();
    QRect area;
    for (const QWidget* window : aWindows)
        area |= window->geometry();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&picture);
    for (QWidget* window : aWindows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    const QString file = QDir(gOut).filePath(
        QStringLiteral("%1-%2.png").arg(++gStep, 2, 10, QChar(u'0')).arg(aName));
    picture.save(file);
    std::printf("%s\n", qPrintable(file));
}

template <typename Window> Window* ShownWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<Window*>(window); found && found->isVisible())
            return found;
    return nullptr;
}

void Key(TFrameCalculator& aKeypad, const QString& aDigits) {
    aKeypad.ClearFrame();
    for (QChar digit : aDigits)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

bool SettleUntil(const std::function<bool()>& aDone, int aTimeoutMs) {
    const QDeadlineTimer deadline(aTimeoutMs);
    while (!aDone()) {
        if (deadline.hasExpired())
            return false;
        Settle(50);
    }
    return true;
}

// What a waiter does at the sign-in window: waits for the staff list, taps their name, keys
// the code and taps "LOGIN".
// Set by a step that stopped the server: it is started again before the sign-in asks it.
bool gStartServerAtSignIn = false;
// Set by a step that opens the updater from the sign-in window first.
bool gOpenUpdater = false;
// Set by a step that asks for a search of the network ("Hledat server" in the connection
// window) at the sign-in.
bool gSearchServers = false;
bool gServerChoiceShown = false; // the chooser listed both servers

bool ServerControl(const QString& aCommand) {
    const QString control = qEnvironmentVariable("TAVERNICA_DEMO_SERVER_CTL");
    return !control.isEmpty() && QProcess::execute(control, {aCommand}) == 0;
}

int SignInAsWaiter(TFormUsersLoginLarge& aWindow) {
    if (std::exchange(gStartServerAtSignIn, false) && !ServerControl(QStringLiteral("start")))
        std::fprintf(stderr, "the demo server did not start again\n");
    aWindow.setWindowState(Qt::WindowNoState);
    aWindow.resize(kWidth, kHeight);
    aWindow.show();
    TListUsers& users = aWindow.FrameUsers->GetUsers();
    if (!SettleUntil([&users] { return users.Count() > 0; }, 30000)) {
        std::fprintf(stderr, "the sign-in window lists no staff\n");
        return QDialog::Rejected;
    }
    if (std::exchange(gOpenUpdater, false))
        aWindow.ButtonNewVersion->click();
    if (std::exchange(gSearchServers, false)) {
        aWindow.FrameStatusBarLabelSetConnectionClick();
        // The search ends once the server is picked: the keypad is enabled again.
        if (!SettleUntil(
                [&] {
                    return gServerChoiceShown && aWindow.FrameCalculator->isEnabled() &&
                           users.Count() > 0;
                },
                30000)) {
            std::fprintf(stderr, "no staff after the search\n");
            return QDialog::Rejected;
        }
    }
    for (TRestActionButton* button : users.Buttons())
        if (button->text() == gSignInName)
            button->click();
    for (QChar digit : gSignInCode)
        aWindow.FrameCalculator->Buttons[digit.digitValue()]->click();
    Shot(aWindow, QStringLiteral("sign-in"));
    aWindow.FrameCalculator->ButtonLogin->click();
    return aWindow.result();
}

// A finger on the touch screen: pressed and lifted at the middle of the widget.
void Tap(QWidget& aWidget) {
    const QPointF centre = QRectF(aWidget.rect()).center();
    const QPointF global = aWidget.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&aWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&aWidget, &release);
}

void PressKey(QWidget& aWidget, int aKey, const QString& aText = {}) {
    QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(&aWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(&aWidget, &release);
}

const QString kTableNote = QStringLiteral("Bez cibule, více omáčky");

// Types the note by tapping the on-screen keyboard and closes the dialog with its only button.
void TypeNote(TFormOrderNote& aDialog) {
    aDialog.show();
    aDialog.activateWindow();
    aDialog.MemoText()->setFocus();
    Settle();
    TTouchKeyboard* keyboard = ShownWindow<TTouchKeyboard>();
    if (!keyboard) {
        std::fprintf(stderr, "no keyboard on the screen for the note\n");
        aDialog.ButtonClose()->click();
        return;
    }
    for (QChar character : kTableNote) {
        const QString text = character == u' ' ? KeyboardLayout::kSpace : QString(character);
        if (character.isUpper() && !keyboard->Shifted())
            Tap(*keyboard->Key(KeyboardLayout::kShift));
        if (TRestActionButton* key = keyboard->Key(text))
            Tap(*key);
        else
            std::fprintf(stderr, "no key for %s\n", qPrintable(text));
    }
    ShotTogether({&aDialog, keyboard}, QStringLiteral("note-keyboard"));
    aDialog.ButtonClose()->click();
}

// Another till sends an espresso to the table shown in the payment dialog.
void OtherTillAddsEspresso(int aDeskID) {
    TClientRequestDeskItems listed;
    if (!listed.ExecuteList(aDeskID) || !listed.Response.OrderItems)
        return;
    TDataOrderItem espresso;
    espresso.IDProduct = 27;
    espresso.Name = QStringLiteral("Espresso");
    espresso.Price = 49;
    espresso.Count = 1;
    TDeskContent content;
    for (const auto& item : *listed.Response.OrderItems)
        content.Items.push_back(item.get());
    content.Items.push_back(&espresso);
    content.Note = listed.Response.Note;
    TClientRequestDesks send;
    send.ExecuteClose(aDeskID, content, listed.Response.Revision);
}

// Set by the step whose payment dialog another till's change makes stale.
bool gStalePayment = false;
bool gShowRefusal = false;

// The bill shown, another till's espresso meanwhile: the payment is refused, the dialog shows
// the table as it is now, and the payment of that goes through.
void PayAfterAnotherTill(TFormOrderChoicePayment& aDialog, int aDeskID) {
    aDialog.show();
    Shot(aDialog, QStringLiteral("payment-before-other-till"));
    OtherTillAddsEspresso(aDeskID);
    gShowRefusal = true;
    aDialog.ButtonPlatba->click();
    Shot(aDialog, QStringLiteral("payment-reloaded"));
    aDialog.ButtonPlatba->click();
}

// Set by the step whose bill is paid part in cash, the rest by card.
bool gSplitPayment = false;

// 200 Kč received in cash: "Uhradit" offers the rest by another method, card is chosen.
void PaySplit(TFormOrderChoicePayment& aDialog) {
    aDialog.show();
    for (QChar digit : QStringLiteral("200"))
        aDialog.Keypad().findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
    aDialog.ButtonPlatba->click();
    Shot(aDialog, QStringLiteral("payment-split"));
    aDialog.ButtonPlatba->click();
}

void PayByCardTakeaway(TFormOrderChoicePayment& aDialog) {
    aDialog.show();
    aDialog.ButtonPlatbaKartou->click();
    aDialog.ButtonOdberSsebou->click();
    Shot(aDialog, QStringLiteral("payment-card-takeaway"));
    aDialog.ButtonPlatba->click();
}

// Set by the step that gives 50 Kč off the whole table.
bool gTableDiscount = false;

// 10 % off the keyed items of the checked line, or 50 Kč off the whole table.
void GiveDiscount(TFormOrderDiscount& aDialog) {
    aDialog.show();
    const bool table = std::exchange(gTableDiscount, false);
    (table ? aDialog.ButtonAmount : aDialog.ButtonPercent)->click();
    for (QChar digit : table ? QStringLiteral("50") : QStringLiteral("10"))
        aDialog.Keypad().findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
    Shot(aDialog, table ? QStringLiteral("discount-table") : QStringLiteral("discount-dialog"));
    aDialog.ButtonSave->click();
}

void CancelItem(TFormDeskStorno& aDialog) {
    aDialog.show();
    Shot(aDialog, QStringLiteral("storno-dialog"));
    aDialog.ButtonNechat->click();
}

// The newest order's detail, and its receipt printed again.
void BrowseClosedOrders(QDialog& aWindow, TFrameOrdersList& aList) {
    aWindow.show();
    Shot(aWindow, QStringLiteral("closed-orders"));
    if (!aList.Buttons().empty())
        aList.Buttons().front()->click();
    aWindow.accept();
}

void ShowOrderDetail(TFormOrderDetail& aDialog) {
    aDialog.show();
    Shot(aDialog, QStringLiteral("order-detail"));
    aDialog.ButtonTiskUctenky->click();
    aDialog.WaitForPrints();
    aDialog.ButtonClose->click();
}

// The manager's settings, one tab after another, left as they were.
void BrowseSettings(TFormMain& aForm) {
    aForm.Keypad().ButtonSpravce->click();
    auto* manager = aForm.findChild<TFormUsersManager*>();
    if (!manager)
        return;
    Shot(*manager, QStringLiteral("settings-print"));
    manager->TabOther->click();
    Shot(*manager, QStringLiteral("settings-further"));
    manager->TabOrders->click();
    Shot(*manager, QStringLiteral("settings-orders"));
    manager->ButtonClose->click();
}

// Counts typed into two categories, then sent with the ticket.
void TakeStock(TFormStockTaking& aDialog) {
    aDialog.show();
    const std::pair<int, const char*> counts[] = {{1, "49,5"}, {2, "29,5"}, {3, "41"}};
    for (const auto& [id, value] : counts)
        if (TStockInput* input = aDialog.Input(id))
            input->setText(QString::fromLatin1(value));
    Shot(aDialog, QStringLiteral("stock-taking"));
    if (aDialog.CategoryButtons().size() > 1) {
        aDialog.CategoryButtons()[1]->click();
        if (TStockInput* input = aDialog.Input(5))
            input->setText(QStringLiteral("1,35"));
        Shot(aDialog, QStringLiteral("stock-taking-spirits"));
    }
    aDialog.ButtonCloseOrders->click();
}

// The day's sums, then the closing confirmed with the tally ticket.
void CloseDay(TFormOrdersDeadline& aDialog) {
    aDialog.show();
    Shot(aDialog, QStringLiteral("day-closing"));
    aDialog.ButtonCloseOrders->click();
}

// The transfer window: the first line of the left table moves whole to the right one.
QString gTransferShot = QStringLiteral("transfer");

void MoveFirstLine(TFormDeskTransfer& aWindow) {
    aWindow.show();
    Settle();
    const auto& lines = aWindow.FrameDeskLeft->Buttons();
    if (!lines.empty() && lines.front().MoveAll)
        lines.front().MoveAll->click();
    Shot(aWindow, gTransferShot);
    aWindow.FrameCalculator->ButtonMoveItems->click();
}

TRestFoodButton* MapTable(TFormMain& aForm, const QString& aName) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* button : aForm.Map().findChildren<TRestFoodButton*>())
        if (button->text() == aName && button->isVisibleTo(&aForm.Map()))
            return button;
    return nullptr;
}

// A table held with the right button and dropped onto another one.
void DragTable(TFormMain& aForm, const QString& aFrom, const QString& aTo) {
    TRestFoodButton* from = MapTable(aForm, aFrom);
    TRestFoodButton* to = MapTable(aForm, aTo);
    if (!from || !to)
        return;
    const QPointF start = QRectF(from->rect()).center();
    const QPointF end = from->mapFromGlobal(to->mapToGlobal(QRectF(to->rect()).center()));
    QMouseEvent press(QEvent::MouseButtonPress, start, from->mapToGlobal(start), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(from, &press);
    QMouseEvent move(QEvent::MouseMove, end, from->mapToGlobal(end), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(from, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, from->mapToGlobal(end), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(from, &release);
    Settle(300);
}

void OrderAndClose(TFormMain& aForm, const QString& aTable,
                   std::initializer_list<std::pair<int, int>> aItems) {
    TFrameCalculator& keypad = aForm.Keypad();
    keypad.EditInput->setText(aTable);
    keypad.ButtonOpenTable->click();
    for (const auto& [product, count] : aItems) {
        Key(keypad, QString::number(count));
        TDataProduct data;
        data.GetDataFromCache(product);
        keypad.SetProduct(data);
    }
    keypad.ButtonCloseTable->click();
}

// The room map with open, free, unmapped and staff tables; a table dragged onto another;
// then a bill split with its part paid by card.
void ShowMapTransferAndSplit(TFormMain& aForm) {
    SetLocalSeting(QStringLiteral("EnableMap"), true);
    OrderAndClose(aForm, QStringLiteral("Stůl 2"), {{1, 2}, {8, 1}});
    OrderAndClose(aForm, QStringLiteral("Terasa"), {{27, 2}});
    OrderAndClose(aForm, QStringLiteral("Eva Dvořáková"), {{1, 1}});
    aForm.RepaintMap(true);
    Shot(aForm, QStringLiteral("map"));
    gTransferShot = QStringLiteral("transfer");
    DragTable(aForm, QStringLiteral("Stůl 2"), QStringLiteral("Stůl 5"));
    Shot(aForm, QStringLiteral("map-after-transfer"));

    OrderAndClose(aForm, QStringLiteral("Stůl 3"), {{1, 2}, {38, 1}, {12, 2}});
    aForm.Keypad().EditInput->setText(QStringLiteral("Stůl 3"));
    aForm.Keypad().ButtonOpenTable->click();
    gTransferShot = QStringLiteral("split");
    aForm.Keypad().ButtonRozdelitUcet->click();
    Shot(aForm, QStringLiteral("split-rest-open"));
    aForm.Keypad().ButtonCloseTable->click();
    SetLocalSeting(QStringLiteral("EnableMap"), false);
    aForm.FormResize();
}

void Add(TFrameCalculator& aKeypad, int aProductID, int aCount) {
    Key(aKeypad, QString::number(aCount));
    TDataProduct product;
    product.GetDataFromCache(aProductID);
    aKeypad.SetProduct(product);
}

// Without UpdatePublicKey the run stops at its first step and says why; "Zavřít" closes it.
void ShowUpdaterWithoutKey(TFormUpdater& aWindow) {
    // The middle quarter of the screen, as the sign-in window places it; the headless
    // screen is not the demo's 1280 × 800.
    aWindow.setGeometry(kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2);
    aWindow.show();
    if (!SettleUntil([&aWindow] { return aWindow.RunEnded(); }, 10000))
        std::fprintf(stderr, "the updater did not end its run\n");
    Shot(aWindow, QStringLiteral("updater-no-key"));
    Tap(*aWindow.ButtonClose);
}

// The waiting kitchen ticket listed once its first attempt failed, then dropped.
void DropWaitingJob(TFormPrintQueue& aWindow) {
    aWindow.show();
    SettleUntil(
        [&aWindow] {
            aWindow.RefreshForm();
            return aWindow.ListJobs->count() > 0 &&
                   aWindow.ListJobs->item(0)->text().contains(u"pokusů");
        },
        10000);
    Shot(aWindow, QStringLiteral("print-queue"));
    aWindow.ButtonDrop->click();
    aWindow.ButtonClose->click();
}

// The offer to send the unsent changes is shown for its screenshot and accepted; every
// other box is answered unseen.
bool gShowUnsentBox = false;
// The print queue's "drop it?" is answered yes.
bool gConfirmDrop = false;

QMessageBox::StandardButton Answer(const MessageBox::Request& aRequest) {
    std::printf("box: %s\n", qPrintable(aRequest.text));
    if (gShowRefusal && aRequest.text.contains(u"změněn na jiném terminálu")) {
        gShowRefusal = false;
        std::unique_ptr<QMessageBox> box = MessageBox::CreateBox(nullptr, aRequest);
        box->show();
        Shot(*box, QStringLiteral("payment-refused"));
        box->close();
        return QMessageBox::Ok;
    }
    if (gShowUnsentBox && aRequest.text.contains(u"Neodeslané změny")) {
        gShowUnsentBox = false;
        std::unique_ptr<QMessageBox> box = MessageBox::CreateBox(nullptr, aRequest);
        box->show();
        Shot(*box, QStringLiteral("unsent-at-sign-in"));
        box->close();
        return QMessageBox::Yes;
    }
    // The rest of a short cash payment by another method; the day closed once asked.
    if (aRequest.text.startsWith(u"Přijato ") || aRequest.text.startsWith(u"Opravdu uzavřít")) {
        std::unique_ptr<QMessageBox> box = MessageBox::CreateBox(nullptr, aRequest);
        box->show();
        Shot(*box, aRequest.text.startsWith(u"Přijato ") ? QStringLiteral("payment-rest-asked")
                                                         : QStringLiteral("day-closing-asked"));
        box->close();
        return QMessageBox::Yes;
    }
    if (gConfirmDrop && aRequest.buttons.testFlag(QMessageBox::Yes)) {
        gConfirmDrop = false;
        return QMessageBox::Yes;
    }
    return QMessageBox::Ok;
}

// A port on loopback that nobody listens on: taken from the system and given back.
quint16 DeadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The kitchen printer is a receipt printer that is not there: the ticket of a close waits
// in its queue, the status bar says so, and a tap on the note opens the queue's window.
bool ShowWaitingPrint(TFormMain& aForm) {
    const QString escPos = GetLocalSetingText(QStringLiteral("EscPosPrinters"));
    const QString kitchen = GetLocalSetingText(QStringLiteral("BonsPrinter"));
    const QString absent = QStringLiteral("escpos:tcp://127.0.0.1:%1").arg(DeadPort());
    SetLocalSeting(QStringLiteral("EscPosPrinters"), absent);
    SetLocalSeting(QStringLiteral("BonsPrinter"), absent);
    OrderAndClose(aForm, QStringLiteral("9"), {{38, 1}}); // a starter from the kitchen
    if (!SettleUntil([&aForm] { return aForm.StatusText().contains(u"Čeká na tisk"); }, 10000)) {
        std::fprintf(stderr, "no document waits for the absent printer\n");
        return false;
    }
    Shot(aForm, QStringLiteral("print-waiting"));
    gConfirmDrop = true;
    if (QWidget* note = aForm.findChild<QWidget*>(QStringLiteral("FrameStatus")))
        Tap(*note);
    SetLocalSeting(QStringLiteral("BonsPrinter"), kitchen);
    SetLocalSeting(QStringLiteral("EscPosPrinters"), escPos);
    for (auto* box : QApplication::topLevelWidgets())
        if (box->objectName() == u"PrintProblemBox")
            box->close();
    if (aForm.StatusText().contains(u"Čeká na tisk")) {
        std::fprintf(stderr, "a document still waits for the absent printer\n");
        return false;
    }
    return true;
}

// A till with no printer set up anywhere: the ticket is not sent to a printer that is not
// there; the box says so, and the manager gets the print settings with it.
bool ShowPrinterNotSet(TFormMain& aForm) {
    const QStringList keys{QStringLiteral("BillsPrinter"), QStringLiteral("BonsPrinter"),
                           QStringLiteral("BonsOtherProductsPrinter")};
    QStringList kept;
    for (const QString& key : keys) {
        kept << GetLocalSetingText(key);
        SetLocalSeting(key, QString());
    }
    GetPrinterList().SetSource([] { return QStringList(); }, [] { return QString(); });
    OrderAndClose(aForm, QStringLiteral("10"), {{38, 1}}); // a starter from the kitchen
    QWidget* box = nullptr;
    SettleUntil(
        [&box] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == u"PrintProblemBox" && window->isVisible())
                    box = window;
            return box != nullptr;
        },
        5000);
    auto* manager = ShownWindow<TFormUsersManager>();
    if (box && manager)
        ShotTogether({&aForm, manager, box}, QStringLiteral("printer-not-set"));
    for (qsizetype i = 0; i < keys.size(); ++i)
        SetLocalSeting(keys[i], kept[i]);
    GetPrinterList().SetSource({}, {});
    if (box)
        box->close();
    if (manager)
        manager->ButtonClose->click();
    if (!box || !manager) {
        std::fprintf(stderr, "a till without a printer did not say so to the manager\n");
        return false;
    }
    return true;
}

// Lines tapped while the server is stopped stay in the journal: the status bar tells of
// them, and the next sign-in, once the server answers again, offers to send them. That
// sign-in opens the updater first.
bool ShowUnsentChanges(TFormMain& aForm) {
    TFrameCalculator& keypad = aForm.Keypad();
    keypad.EditInput->setText(QStringLiteral("9"));
    keypad.ButtonOpenTable->click();
    Add(keypad, 1, 2); // beer
    const bool stopped = ServerControl(QStringLiteral("stop"));
    keypad.ButtonCloseTable->click();
    if (stopped) {
        Shot(aForm, QStringLiteral("unsent-server-down"));
        gStartServerAtSignIn = true;
        gShowUnsentBox = true;
    } else {
        std::printf("unsent changes not shown: the demo server cannot be stopped\n");
    }
    gOpenUpdater = true;
    aForm.Lifecycle().Logout();
    if (!SettleUntil([] { return GetUser().Exists; }, 60000)) {
        std::fprintf(stderr, "nobody signed in after the server was stopped\n");
        return false;
    }
    if (!stopped)
        return true;
    if (gShowUnsentBox || !aForm.Unsent().StatusNote().isEmpty()) {
        std::fprintf(stderr, "the unsent changes were not offered or not sent at sign-in\n");
        return false;
    }
    Shot(aForm, QStringLiteral("unsent-sent"));
    return true;
}

// A second restaurant's server on the network: the search at the sign-in lists both, and the
// waiter picks this restaurant's by a tap.
void AskForSearch(TFormConnectionSeting& aDialog) {
    aDialog.show();
    Settle();
    aDialog.ButtonSearch->click();
}

void ChooseOwnServer(TFormServerChoice& aDialog) {
    aDialog.setGeometry(kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2);
    aDialog.show();
    Shot(aDialog, QStringLiteral("server-choice"));
    gServerChoiceShown = aDialog.ServerButtons().size() == 2;
    for (TRestActionButton* button : aDialog.ServerButtons())
        if (button->text().contains(u"127.0.0.1"))
            Tap(*button);
}

bool ShowServerChoice(TFormMain& aForm) {
    if (!ServerControl(QStringLiteral("start-other"))) {
        std::printf("server choice not shown: no second server\n");
        return true;
    }
    gSearchServers = true;
    aForm.Lifecycle().Logout();
    const bool signedIn = SettleUntil([] { return GetUser().Exists; }, 60000);
    ServerControl(QStringLiteral("stop-other"));
    if (!signedIn || !gServerChoiceShown) {
        std::fprintf(stderr, "the search did not offer both servers\n");
        return false;
    }
    Shot(aForm, QStringLiteral("server-chosen"));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavernica-demo OUTPUT_FOLDER\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gOut);
    InitView(kWidth);
    LoadApplicationFonts();
    MessageBox::SetAnswerer(Answer);
    // The dialogs a person would answer; any other one is closed unanswered.
    MessageBox::SetModalRunner([](QDialog& aDialog) {
        if (auto* signIn = dynamic_cast<TFormUsersLoginLarge*>(&aDialog))
            return SignInAsWaiter(*signIn);
        if (auto* connection = dynamic_cast<TFormConnectionSeting*>(&aDialog))
            AskForSearch(*connection);
        else if (auto* chooser = dynamic_cast<TFormServerChoice*>(&aDialog))
            ChooseOwnServer(*chooser);
        else if (auto* updater = dynamic_cast<TFormUpdater*>(&aDialog))
            ShowUpdaterWithoutKey(*updater);
        else if (auto* queue = dynamic_cast<TFormPrintQueue*>(&aDialog))
            DropWaitingJob(*queue);
        else if (auto* payment = dynamic_cast<TFormOrderChoicePayment*>(&aDialog);
                 payment && std::exchange(gStalePayment, false))
            PayAfterAnotherTill(*payment, payment->OwnBill().DeskID());
        else if (payment && std::exchange(gSplitPayment, false))
            PaySplit(*payment);
        else if (payment)
            PayByCardTakeaway(*payment);
        else if (auto* note = dynamic_cast<TFormOrderNote*>(&aDialog))
            TypeNote(*note);
        else if (auto* discount = dynamic_cast<TFormOrderDiscount*>(&aDialog))
            GiveDiscount(*discount);
        else if (auto* storno = dynamic_cast<TFormDeskStorno*>(&aDialog))
            CancelItem(*storno);
        else if (auto* stock = dynamic_cast<TFormStockTaking*>(&aDialog))
            TakeStock(*stock);
        else if (auto* closing = dynamic_cast<TFormOrdersDeadline*>(&aDialog))
            CloseDay(*closing);
        else if (auto* transfer = dynamic_cast<TFormDeskTransfer*>(&aDialog))
            MoveFirstLine(*transfer);
        else if (auto* detail = dynamic_cast<TFormOrderDetail*>(&aDialog))
            ShowOrderDetail(*detail);
        else if (auto* orders = aDialog.findChild<TFrameOrdersList*>())
            BrowseClosedOrders(aDialog, *orders);
        else
            std::printf("dialog closed: %s\n", qPrintable(aDialog.windowTitle()));
        return aDialog.result();
    });
    TTerminal terminal;
    TFormMain& form = terminal.Form();
    form.resize(kWidth, kHeight);
    form.show();
    if (!SettleUntil([] { return GetUser().Exists; }, 60000)) {
        std::fprintf(stderr, "%s could not sign in\n", qPrintable(kWaiter));
        return 1;
    }
    GetProductsCache().Download(true);
    Shot(form, QStringLiteral("signed-in"));

    TFrameCalculator& keypad = form.Keypad();
    Key(keypad, QStringLiteral("7"));
    keypad.ButtonOpenTable->click();
    Shot(form, QStringLiteral("table-opened"));

    Add(keypad, 1, 2);  // beer
    Add(keypad, 38, 1); // a starter from the kitchen
    Shot(form, QStringLiteral("products-added"));
    keypad.ButtonDalsiChod->click();
    Add(keypad, 8, 3); // water, next course
    Shot(form, QStringLiteral("next-course"));
    // The note key edits the table's note once Esc has unchecked the new line that enabled it.
    TRestOrderItemButton& newestLine =
        *form.Bill().GetItemButton(form.MainBill().Lines().front()->Key);
    Tap(newestLine);
    if (!keypad.ButtonPoznamka->isEnabled())
        Tap(newestLine); // it was checked already: the first tap unchecked it
    form.activateWindow();
    Settle();
    PressKey(QApplication::focusWidget() ? *QApplication::focusWidget() : form, Qt::Key_Escape);
    keypad.ButtonPoznamka->click();
    if (form.MainBill().Note() != kTableNote) {
        std::fprintf(stderr, "the table note was not taken from the note dialog\n");
        return 1;
    }
    Shot(form, QStringLiteral("note"));

    keypad.ButtonCloseTable->click();
    Shot(form, QStringLiteral("table-closed"));

    Key(keypad, QStringLiteral("7"));
    keypad.ButtonOpenTable->click();
    Shot(form, QStringLiteral("table-reopened"));
    keypad.ButtonPrintNahled->click();
    Shot(form, QStringLiteral("preview-printed"));

    keypad.ButtonPlatba->click();
    Shot(form, QStringLiteral("paid"));

    // Table 12, paid while another till adds to it.
    Key(keypad, QStringLiteral("12"));
    keypad.ButtonOpenTable->click();
    Add(keypad, 1, 1);
    gStalePayment = true;
    keypad.ButtonPlatba->click();
    if (gStalePayment || gShowRefusal) {
        std::fprintf(stderr, "the stale payment was not shown refused\n");
        return 1;
    }

    gSignInName = kManager;
    gSignInCode = kManagerCode;
    form.Lifecycle().Logout();
    Shot(form, QStringLiteral("logged-out"));

    // The manager: a discount on a line and on the table, a dish cancelled after the kitchen
    // got it, the bill paid part in cash and part by card, the day's orders and a copy of the
    // receipt.
    if (!SettleUntil([] { return GetUser().IsManager; }, 60000)) {
        std::fprintf(stderr, "%s could not sign in\n", qPrintable(kManager));
        return 1;
    }
    Key(keypad, QStringLiteral("8"));
    keypad.ButtonOpenTable->click();
    Add(keypad, 1, 4);                                                    // beer
    Add(keypad, 38, 2);                                                   // a starter
    Add(keypad, 27, 2);                                                   // espresso
    Tap(*form.Bill().GetItemButton(form.MainBill().Lines().back()->Key)); // the beer
    Key(keypad, QStringLiteral("2"));
    keypad.ButtonSleva->click();
    Shot(form, QStringLiteral("discount-line"));
    form.Bill().CheckAll(false);
    gTableDiscount = true;
    keypad.ButtonSleva->click();
    form.Desk().CloseDesk(false);
    for (const auto& line : form.MainBill().Lines())
        if (TRestOrderItemButton* button = form.Bill().GetItemButton(line->Key);
            line->IDProduct == 38 && button)
            Tap(*button);
    Key(keypad, QStringLiteral("1"));
    keypad.ButtonStornoItems->click();
    Shot(form, QStringLiteral("storno-item-cancelled"));
    gSplitPayment = true;
    keypad.ButtonPlatba->click();
    ShowClosedOrders(form);
    ShowMapTransferAndSplit(form);

    // The back office: settings, stock taking, and the day closed with both tickets.
    BrowseSettings(form);
    form.ButtonInventuraClick();
    SetLocalSeting(QStringLiteral("PrintWithSlip"), true);
    form.ButtonUzaverkaClick();
    Shot(form, QStringLiteral("day-closed"));

    // No printer set up, a printer that is not there, changes the server did not get, the
    // updater, and a search that finds two restaurants' servers.
    if (!ShowPrinterNotSet(form) || !ShowWaitingPrint(form) || !ShowUnsentChanges(form) ||
        !ShowServerChoice(form))
        return 1;
    MessageBox::SetModalRunner({});
    return 0;
}
