#include "TerminalWindows.h"
#include "api/CatalogueDownload.h"
#include "backoffice/scale/DymoScale.h"
#include "core/StoreAccess.h"
#include "core/ViewSettings.h"
#include "prints/report/PrinterList.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/WholeScreen.h"
#include "shell/ClientServices.h"
#include "shell/FormMain.h"
#include "signin/SignInHooks.h"
#include "signin/rfid/RFIDLoginForm.h"

#include <QApplication>
#include <QScreen>

// The terminal: the main window first, then the sign-in window, each created once.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitView(QGuiApplication::primaryScreen()->size().width());
    LoadApplicationFonts();
    MessageBox::BindSupportLibrary();
    if (const QString warning = StoreAccessWarning(CheckStoreAccess()); !warning.isEmpty())
        MessageBox::Error(nullptr, warning);
    InstallCatalogueFetchers();
    InstallNotificationHooks();
    GetPrinterList(); // the printer index settings default to its selected printer

    TMainServices services = ClientServices();
    services.ChipSignIn = ShowChipLogin;
    services.CreateScale = [](QObject* aOwner) -> std::unique_ptr<QObject> {
        return std::make_unique<TDymoScale>(aOwner);
    };
    TTerminalWindows windows(std::move(services));
    TFormMain& form = windows.Form();
    SignInHooks::SetMainWindowStatus([&form](const QString& aText) { form.SetStatusBar(aText); });
    SignInHooks::SetUpdaterLauncher(SignInHooks::ReportNoUpdater);
    FillScreen(form);
    form.show();
    return app.exec();
}
