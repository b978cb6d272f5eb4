/*
 * Builds a full terminal against its own E2eServer. The request and notification clients point at
 * the server, and the device is registered with the demo credentials. A TTerminal is then created
 * whose sign-in logs in a fixed user and whose printer status comes from the test. Helpers drive
 * the main form's keypad to open tables and add products, and wait for the print queues before
 * listing printed files. Others read items and orders back from the server to compare with printed
 * receipts.
 */
#include "E2eTerminal.h"

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestOrders.h"
#include "core/NumberText.h"
#include "prints/queue/PrintQueues.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QDialog>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

E2eTerminal::E2eTerminal(const QString& aAddress, int aUserID, const QString& aCode,
                         const QStringList& aServerArguments)
    : fServer(aAddress, aServerArguments) {
    // Done before the terminal exists, so its first requests already reach this server.
    ClientAPI().SetServerIP(fServer.address());
    ClientAPI().SetPort(fServer.port());
    BroadcastClientAPI().SetServerIP(fServer.address());
    BroadcastClientAPI().SetPort(fServer.port());
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    ClientAPI().RegisterDevice(false);
    TTerminalOptions options;
    options.PrintQueueFolder = fServer.printsFolder() + QStringLiteral("-queue");
    // Called on the queues' threads; the mutex guards against setPrinterStatus replacing the
    // function meanwhile. 0 when no status was set.
    options.PrinterStatus = [this](const QString& aPrinter) {
        const std::lock_guard lock(fStatusMutex);
        return fPrinterStatus ? fPrinterStatus(aPrinter) : 0;
    };
    // Counted on every call, successful or not, so start and logout checks can wait on the count.
    // A failed login rejects the sign-in.
    options.SignIn = [this, aUserID, aCode](QWidget*) {
        ++fSignIns;
        return ClientAPI().LoginUser(aUserID, aCode, false) ? int(QDialog::Accepted)
                                                            : int(QDialog::Rejected);
    };
    fTerminal = std::make_unique<TTerminal>(std::move(options));
    fTerminal->Form().resize(1280, 800);
}

TFormMain& E2eTerminal::form() {
    return fTerminal->Form();
}

E2eTerminal::~E2eTerminal() {
    // The terminal goes first. Then the global user and product cache are cleared, so the next
    // terminal starts signed out with no catalogue; the server member is destroyed after this
    // body.
    fTerminal.reset();
    GetUser().ClearData();
    GetProductsCache().Clear();
}

void E2eTerminal::start() {
    fTerminal->Form().show();
    // Exactly one sign-in must have happened, with the user logged in, within 5 s.
    ASSERT_TRUE(WaitUntil([this] { return fSignIns == 1 && GetUser().Exists; }, 5000));
    // addProduct reads products from this cache.
    GetProductsCache().Download(true);
}

void E2eTerminal::openTable(const QString& aName) {
    TFrameCalculator& keypad = fTerminal->Form().Keypad();
    // Clears earlier input so the keyed text is just this name. Each character is looked up as a
    // key named Button plus that character.
    keypad.ClearFrame();
    for (QChar digit : aName)
        keypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
    keypad.ButtonOpenTable->click();
}

void E2eTerminal::addProduct(int aProductID, int aCount) {
    TFrameCalculator& keypad = fTerminal->Form().Keypad();
    keypad.ClearFrame();
    // For example, 210 presses Button2, Button1 and Button0 before the product is set.
    for (QChar digit : QString::number(aCount))
        keypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
    TDataProduct product;
    product.GetDataFromCache(aProductID);
    keypad.SetProduct(product);
}

void E2eTerminal::setPrinterStatus(std::function<int(const QString&)> aStatus) {
    const std::lock_guard lock(fStatusMutex);
    fPrinterStatus = std::move(aStatus);
}

QStringList E2eTerminal::printedFiles() const {
    // Documents print on their queues' threads: what was handed over is out first.
    EXPECT_TRUE(fTerminal->PrintQueues().WaitSettled(10000));
    // Sorted by name, not by time.
    return QDir(fServer.printsFolder()).entryList(QDir::Files, QDir::Name);
}

QString E2eTerminal::lastReceipt() const {
    QString receipt;
    for (const QString& file : printedFiles())
        if (file.startsWith(u"Lístek_"))
            receipt = fServer.printsFolder() + u'/' + file;
    return receipt;
}

Extended CountOnServer(int aDeskID) {
    TClientRequestDeskItems request;
    Extended count = 0;
    // 0 when the request fails or lists no items; the counts are summed as Extended.
    if (request.ExecuteList(aDeskID) && request.Response.OrderItems)
        for (const auto& line : *request.Response.OrderItems)
            count += line->Count;
    return count;
}

void ExpectReceiptOfOrder(const QString& aReceiptFile, const TDataOrder& aOrder) {
    const QString receipt = PdfText(aReceiptFile);
    ASSERT_TRUE(aOrder.Exists);
    EXPECT_TRUE(receipt.contains(u"Číslo účtenky: " + QString::number(aOrder.Number)))
        << receipt.toStdString();
    // The stored order, not the terminal's bill: read back from the server.
    TClientRequestOrders orders;
    ASSERT_TRUE(orders.ExecuteListNotClosed() && orders.Response.Orders);
    const TDataOrder* stored = nullptr;
    for (const auto& order : *orders.Response.Orders)
        if (order->ID == aOrder.ID)
            stored = order.get();
    ASSERT_NE(nullptr, stored);
    // Expects the stored total, formatted by FloatToStr plus " Kč", and every stored item name in
    // the receipt text.
    EXPECT_TRUE(receipt.contains(FloatToStr(stored->Total) + u" Kč")) << receipt.toStdString();
    ASSERT_TRUE(stored->Items);
    for (const auto& item : *stored->Items)
        EXPECT_TRUE(receipt.contains(item->Name.str())) << item->Name.str().toStdString();
}
