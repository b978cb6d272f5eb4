#pragma once

#include "shell/MainServices.h"

#include <QObject>
#include <functional>
#include <memory>

class TFormConnectionSeting;
class TFormDeviceView;
class TFormMain;
class TFormOrdersDeadline;
class TFormStockTaking;
class TFormUsersManager;
class TFormOrderChoicePayment;
class TFormUsersLoginLarge;
class TRFIDLoginFrom;
class QWidget;

// What the terminal, the demo and the tests' terminal do differently.
struct TTerminalOptions {
    // A sign-in of its own instead of the sign-in window (tests log a user in by code).
    std::function<int(QWidget* aParent)> SignIn;
    // The scale beside the terminal; none when empty.
    std::function<std::unique_ptr<QObject>()> CreateScale;
};

// The terminal: installs every hook once and creates every window in the start-up order
// (the main window, the connection and device windows, the sign-in window that opens them,
// the data folder, the chip and payment windows), and owns them.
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

private:
    void BindBackOffice();
    TMainServices Services(TTerminalOptions aOptions);

    std::unique_ptr<TFormMain> fForm;
    // Destroyed before the main window, over which they are shown.
    std::unique_ptr<TFormConnectionSeting> fConnectionSeting;
    std::unique_ptr<TFormDeviceView> fDeviceView;
    std::unique_ptr<TFormUsersLoginLarge> fSignIn;
    std::unique_ptr<TRFIDLoginFrom> fChipWindow;
    TFormOrderChoicePayment* fPayment = nullptr;    // a child of the main window
    TFormOrdersDeadline* fOrdersDeadline = nullptr; // a child of the main window
    TFormStockTaking* fStockTaking = nullptr;       // a child of the main window
    TFormUsersManager* fUsersManager = nullptr;     // a child of the main window
};
