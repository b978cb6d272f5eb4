#include "api/CatalogueDownload.h"
#include "backoffice/scale/DymoScale.h"
#include "core/DataFolder.h"
#include "core/Log.h"
#include "core/ViewSettings.h"
#include "prints/report/PrinterList.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/main/ClientServices.h"
#include "screens/main/FormMain.h"
#include "signin/SignInHooks.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/device/DeviceView.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/rfid/RFIDLoginForm.h"

#include <QApplication>
#include <QScreen>

// The terminal: the main window first, then the sign-in window, each created once.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitView(QGuiApplication::primaryScreen()->size().width());
    LoadApplicationFonts();
    MessageBox::BindSupportLibrary();
    InstallCatalogueFetchers();
    InstallNotificationHooks();
    GetPrinterList(); // the printer index settings default to its selected printer

    std::unique_ptr<TFormUsersLoginLarge> signIn;
    TMainServices services = ClientServices();
    services.SignIn = [&signIn](QWidget* aParent) {
        signIn->setParent(aParent, signIn->windowFlags());
        signIn->ClearForm();
        return MessageBox::ShowModal(*signIn);
    };
    services.RestartSignIn = [&signIn] { signIn->Restart(); };
    services.ChipSignIn = ShowChipLogin;
    services.CreateScale = [](QObject* aOwner) -> std::unique_ptr<QObject> {
        return std::make_unique<TDymoScale>(aOwner);
    };

    TFormMain form(std::move(services));
    signIn = std::make_unique<TFormUsersLoginLarge>();
    try {
        CreateDataFolder();
    } catch (const std::exception& error) {
        Log(error);
    }
    TFormConnectionSeting connectionSeting;
    TFormDeviceView deviceView;
    TRFIDLoginFrom rfidLogin;
    SignInHooks::SetMainWindowStatus([&form](const QString& aText) { form.SetStatusBar(aText); });
    SignInHooks::SetUpdaterLauncher(SignInHooks::ReportNoUpdater);
    form.showMaximized();
    const int result = app.exec();
    signIn.reset();
    return result;
}
