#include "E2eTerminal.h"

#include "WidgetTestSupport.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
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

E2eTerminal::E2eTerminal(const QString& aAddress, int aUserID, const QString& aCode)
    : fServer(aAddress) {
    ClientAPI().SetServerIP(fServer.address());
    ClientAPI().SetPort(fServer.port());
    BroadcastClientAPI().SetServerIP(fServer.address());
    BroadcastClientAPI().SetPort(fServer.port());
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    ClientAPI().RegisterDevice(false);
    TTerminalOptions options;
    options.PrintQueueFolder = fServer.printsFolder() + QStringLiteral("-queue");
    options.PrinterStatus = [this](const QString& aPrinter) {
        const std::lock_guard lock(fStatusMutex);
        return fPrinterStatus ? fPrinterStatus(aPrinter) : 0;
    };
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
    fTerminal.reset();
    GetUser().ClearData();
    GetProductsCache().Clear();
}

void E2eTerminal::start() {
    fTerminal->Form().show();
    ASSERT_TRUE(WaitUntil([this] { return fSignIns == 1 && GetUser().Exists; }, 5000));
    GetProductsCache().Download(true);
}

void E2eTerminal::openTable(const QString& aName) {
    TFrameCalculator& keypad = fTerminal->Form().Keypad();
    keypad.ClearFrame();
    for (QChar digit : aName)
        keypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
    keypad.ButtonOpenTable->click();
}

void E2eTerminal::addProduct(int aProductID, int aCount) {
    TFrameCalculator& keypad = fTerminal->Form().Keypad();
    keypad.ClearFrame();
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
    return QDir(fServer.printsFolder()).entryList(QDir::Files, QDir::Name);
}

Extended CountOnServer(int aDeskID) {
    TClientRequestDeskItems request;
    Extended count = 0;
    if (request.ExecuteList(aDeskID) && request.Response.OrderItems)
        for (const auto& line : *request.Response.OrderItems)
            count += line->Count;
    return count;
}
