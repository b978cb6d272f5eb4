// A scripted session of the terminal without a display: each step leaves a screenshot of
// the main window in the output folder; the printed documents land in the prints folder.
// Usage: tavernica-demo OUTPUT_FOLDER (settings and machine store from TAVERNICA_HOME and
// TAVERNICA_MACHINE_STORE, as for the terminal).
#include "api/ApiAccess.h"
#include "api/CatalogueDownload.h"
#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/Registry.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/main/ClientServices.h"
#include "screens/main/DeskOperations.h"
#include "screens/main/FormMain.h"
#include "screens/main/MainLifecycle.h"
#include "screens/order/FrameOrder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace {

QString gOut;
int gStep = 0;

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

void Key(TFrameCalculator& aKeypad, const QString& aDigits) {
    aKeypad.ClearFrame();
    for (QChar digit : aDigits)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

void Add(TFrameCalculator& aKeypad, int aProductID, int aCount) {
    Key(aKeypad, QString::number(aCount));
    TDataProduct product;
    product.GetDataFromCache(aProductID);
    aKeypad.SetProduct(product);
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
    LoadApplicationFonts();
    MessageBox::BindSupportLibrary();
    MessageBox::SetAnswerer([](const MessageBox::Request& aRequest) {
        std::printf("box: %s\n", qPrintable(aRequest.text));
        return QMessageBox::Ok;
    });
    ClientAPI().SetServerIP(GetLocalSetingText(QStringLiteral("Server")));
    ClientAPI().SetPort(GetLocalSetingInt(QStringLiteral("Port")));
    BroadcastClientAPI().SetServerIP(ClientAPI().GetServerIP());
    GetApiAccess() = {LoadRegistry(QStringLiteral("ApiLogin")),
                      LoadRegistry(QStringLiteral("ApiKey"))};
    InstallCatalogueFetchers();
    InstallNotificationHooks();
    if (!ClientAPI().RegisterDevice(true))
        return 1;

    TMainServices services = ClientServices();
    // The waiter Petr Svoboda signs in with his code.
    services.SignIn = [](QWidget*) {
        return ClientAPI().LoginUser(2, QStringLiteral("2222"), true) ? int(QDialog::Accepted)
                                                                      : int(QDialog::Rejected);
    };
    TFormMain form(std::move(services));
    form.resize(1280, 800);
    form.show();
    Settle(400);
    if (!GetUser().Exists)
        return 1;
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
    form.Bill().SetNote(QStringLiteral("Bez cibule"));
    Shot(form, QStringLiteral("note"));

    keypad.ButtonCloseTable->click();
    Shot(form, QStringLiteral("table-closed"));

    Key(keypad, QStringLiteral("7"));
    keypad.ButtonOpenTable->click();
    Shot(form, QStringLiteral("table-reopened"));
    keypad.ButtonPrintNahled->click();
    Shot(form, QStringLiteral("preview-printed"));

    MessageBox::SetModalRunner([](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        dialog.show();
        dialog.ButtonPlatbaKartou->click();
        dialog.ButtonOdberSsebou->click();
        Shot(dialog, QStringLiteral("payment-card-takeaway"));
        dialog.ButtonPlatba->click();
        return dialog.result();
    });
    keypad.ButtonPlatba->click();
    Shot(form, QStringLiteral("paid"));

    form.Lifecycle().Logout();
    Shot(form, QStringLiteral("logged-out"));
    MessageBox::SetModalRunner({});
    return 0;
}
