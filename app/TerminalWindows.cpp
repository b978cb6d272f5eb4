/*
 * Builds the terminal's main window with its sign-in services bound to a sign-in window, then the
 * data folder and the connection, device and chip windows. The services capture fSignIn by
 * reference, so they reach the window that the constructor body creates after fForm exists.
 */
#include "TerminalWindows.h"

#include "core/DataFolder.h"
#include "screens/MessageBox.h"

namespace {

TMainServices WithSignIn(TMainServices aServices, std::unique_ptr<TFormUsersLoginLarge>& aSignIn) {
    aServices.SignIn = [&aSignIn](QWidget* aParent) {
        // Passing the current flags keeps the window's kind when it moves under whichever parent
        // asks for it.
        aSignIn->setParent(aParent, aSignIn->windowFlags());
        aSignIn->ClearForm();
        return MessageBox::ShowModal(*aSignIn);
    };
    aServices.RestartSignIn = [&aSignIn] { aSignIn->Restart(); };
    return aServices;
}

} // namespace

TTerminalWindows::TTerminalWindows(TMainServices aServices)
    : fForm(WithSignIn(std::move(aServices), fSignIn)) {
    fSignIn = std::make_unique<TFormUsersLoginLarge>();
    PrepareDataFolder(); // a failure shows the error box; the terminal goes on without it
    fConnectionSeting = std::make_unique<TFormConnectionSeting>();
    fDeviceView = std::make_unique<TFormDeviceView>();
    fRfidLogin = std::make_unique<TRFIDLoginFrom>();
}

TTerminalWindows::~TTerminalWindows() = default;
