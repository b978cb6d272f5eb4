#pragma once

#include "E2eServer.h"
#include "core/NumberText.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class TFormMain;
class TTerminal;

class TDataOrder;

// The receipt printed last is the order as the server stored it: its number, every line and
// the total.
void ExpectReceiptOfOrder(const QString& aReceiptFile, const TDataOrder& aOrder);

// This terminal signed in against a real demo server: the request client points at it, the
// catalogue downloads through it and the sign-in logs a user in with their code.
// How many items the server holds on the table now.
Extended CountOnServer(int aDeskID);

class E2eTerminal {
public:
    E2eTerminal(const QString& aAddress, int aUserID = 2,
                const QString& aCode = QStringLiteral("2222"),
                const QStringList& aServerArguments = {});
    ~E2eTerminal();

    E2eServer& server() { return fServer; }
    TFormMain& form();
    TTerminal& terminal() { return *fTerminal; }
    // Shows the main window and waits for the sign-in to finish.
    void start();
    // Keys the text on the keypad's digit keys and taps "Otevřít stůl".
    void openTable(const QString& aName);
    // Taps the product with aCount keyed first.
    void addProduct(int aProductID, int aCount = 1);
    QStringList printedFiles() const;
    // The path of the receipt printed last; empty when none was.
    QString lastReceipt() const;
    // The status word the print queues read for a system printer (0 when not set).
    void setPrinterStatus(std::function<int(const QString&)> aStatus);
    // How often the main window asked for a sign-in.
    int signIns() const { return fSignIns; }

private:
    E2eServer fServer;
    std::unique_ptr<TTerminal> fTerminal;
    int fSignIns = 0;
    std::mutex fStatusMutex; // the queues read the status on their threads
    std::function<int(const QString&)> fPrinterStatus;
};
