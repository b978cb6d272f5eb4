#pragma once

#include "shell/MainServices.h"

#include <QObject>
#include <functional>
#include <memory>

class TFormConnectionSeting;
class TFormDeviceView;
class TFormMain;
class TTouchKeyboardHost;
class TMainPrintQueue;
class TPrintQueues;
class TFormOrdersDeadline;
class TFormStockTaking;
class TFormUsersManager;
class TFormUpdater;
class TFormOrderChoicePayment;
class TFormUsersLoginLarge;
class TRFIDLoginFrom;
class QRect;
class QWidget;

// What the terminal, the demo and the tests' terminal do differently.
struct TTerminalOptions {
    // A sign-in of its own instead of the sign-in window (tests log a user in by code).
    std::function<int(QWidget* aParent)> SignIn;
    // The scale beside the terminal; none when empty.
    std::function<std::unique_ptr<QObject>()> CreateScale;
    // The folder of the documents waiting for their printers; empty: "queue" in the data folder.
    QString PrintQueueFolder;
    // The status word of a system printer, asked on a print queue's thread; empty: CUPS.
    std::function<int(const QString&)> PrinterStatus;
};

// The terminal: installs every hook once and creates every window in the start-up order
// (the main window, the connection and device windows, the sign-in window that opens them,
// the data folder, the updater, the chip and payment windows), and owns them.
class TTerminal {
public:
    explicit TTerminal(TTerminalOptions aOptions = {});
    ~TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    TFormMain& Form() { return *fForm; }
    TFormUsersLoginLarge& SignInWindow() { return *fSignIn; }
    TRFIDLoginFrom& ChipWindow() { return *fChipWindow; }
    TFormOrderChoicePayment& PaymentDialog() { return *fPayment; }
    TFormOrdersDeadline& OrdersDeadline() { return *fOrdersDeadline; }
    TFormStockTaking& StockTaking() { return *fStockTaking; }
    TFormUsersManager& UsersManager() { return *fUsersManager; }
    TPrintQueues& PrintQueues();
    TFormUpdater& Updater() { return *fUpdater; }

    // Shows the updater for that version; after this program's own package was installed
    // the program ends (tests replace the ending with aRestart).
    void ShowUpdater(const QString& aVersion, const QRect& aGeometry);
    void SetRestartAfterUpdate(std::function<void()> aRestart) {
        fRestartAfterUpdate = std::move(aRestart);
    }

private:
    void BindBackOffice();
    void CloseBackOffice();
    void StartPrintQueue(QString aFolder, bool aDataFolder,
                         std::function<int(const QString&)> aPrinterStatus);
    TMainServices Services(TTerminalOptions aOptions);

    // Before the windows: they may take the focus while they are made.
    std::unique_ptr<TTouchKeyboardHost> fTouchKeyboard;
    std::unique_ptr<TFormMain> fForm;
    // Destroyed before the main window, over which they are shown.
    std::unique_ptr<TFormConnectionSeting> fConnectionSeting;
    std::unique_ptr<TFormDeviceView> fDeviceView;
    std::unique_ptr<TFormUsersLoginLarge> fSignIn;
    std::unique_ptr<TFormUpdater> fUpdater;
    std::unique_ptr<TRFIDLoginFrom> fChipWindow;
    std::function<void()> fRestartAfterUpdate;
    TFormOrderChoicePayment* fPayment = nullptr;    // a child of the main window
    TFormOrdersDeadline* fOrdersDeadline = nullptr; // a child of the main window
    TFormStockTaking* fStockTaking = nullptr;       // a child of the main window
    TFormUsersManager* fUsersManager = nullptr;     // a child of the main window
    TMainPrintQueue* fPrintQueue = nullptr;         // a child of the main window
};
