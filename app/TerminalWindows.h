#pragma once

#include "shell/FormMain.h"
#include "shell/MainServices.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/device/DeviceView.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/rfid/RFIDLoginForm.h"

#include <memory>

// The windows of the terminal, each created once and in the terminal's order: the main window,
// the sign-in window it shows, the data folder, then the connection, device and chip windows.
class TTerminalWindows {
public:
    // The sign-in services of the main window are bound to the sign-in window here.
    explicit TTerminalWindows(TMainServices aServices);
    ~TTerminalWindows();

    TFormMain& Form() { return fForm; }

private:
    TFormMain fForm;
    // Destroyed before the main window, over which they are shown.
    std::unique_ptr<TFormUsersLoginLarge> fSignIn;
    std::unique_ptr<TFormConnectionSeting> fConnectionSeting;
    std::unique_ptr<TFormDeviceView> fDeviceView;
    std::unique_ptr<TRFIDLoginFrom> fRfidLogin;
};
