// A terminal in a process of its own for the crash tests: it signs in against the server
// given, opens a table, taps products onto it, says so on its output and then waits, with
// the lines unsent, until it is killed.
//
//   tavernica-journal-terminal ADDRESS TABLE PRODUCT:COUNT...
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/bill/DeskOperations.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <cstdio>

namespace {

// Clears the keypad, then clicks the child button named "Button" plus each character in turn, so
// "12" clicks Button1 and then Button2.
void Key(TFrameCalculator& aKeypad, const QString& aDigits) {
    aKeypad.ClearFrame();
    for (QChar digit : aDigits)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

// Prints the reason on stderr and returns 2, which main hands back as the process's exit status.
int Fail(const char* aWhy) {
    std::fprintf(stderr, "%s\n", aWhy);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller chose one, so the process needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Needs the program name, the address, the table and at least one product tap.
    if (arguments.size() < 4)
        return Fail("usage: tavernica-journal-terminal ADDRESS TABLE PRODUCT:COUNT...");
    LoadApplicationFonts();
    // Every message box is echoed to stderr and answered Ok at once, so no modal box can stall the
    // unattended process.
    MessageBox::SetAnswerer([](const MessageBox::Request& aRequest) {
        std::fprintf(stderr, "box: %s\n", qPrintable(aRequest.text));
        return QMessageBox::Ok;
    });
    // Both the request client and the broadcast client go to the given address on port 3333.
    ClientAPI().SetServerIP(arguments[1]);
    ClientAPI().SetPort(3333);
    BroadcastClientAPI().SetServerIP(arguments[1]);
    BroadcastClientAPI().SetPort(3333);
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    ClientAPI().RegisterDevice(false);

    TTerminalOptions options;
    // The sign-in step logs in user 2 with code 2222 and no dialog, and turns the result into the
    // dialog code the terminal expects.
    options.SignIn = [](QWidget*) {
        return ClientAPI().LoginUser(2, QStringLiteral("2222"), false) ? int(QDialog::Accepted)
                                                                       : int(QDialog::Rejected);
    };
    TTerminal terminal(std::move(options));
    TFormMain& form = terminal.Form();
    form.resize(1280, 800);
    form.show();
    // Pumps events for at most 20 seconds, 50 ms at a time, until the sign-in has set the user.
    const QDeadlineTimer deadline(20000);
    while (!GetUser().Exists && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!GetUser().Exists)
        return Fail("no sign-in");
    GetProductsCache().Download(true);

    TFrameCalculator& keypad = form.Keypad();
    Key(keypad, arguments[2]);
    keypad.ButtonOpenTable->click();
    const TDataDesk* desk = form.Desk().GetDesk();
    // A typed number opens the map's table of that number.
    if (!desk || desk->Name.str().section(u' ', -1) != arguments[2])
        return Fail("the table did not open");
    // Each tap is PRODUCT:COUNT, so "38:2" keys 2 and adds product 38; without a count, "1" is
    // keyed.
    for (const QString& tap : arguments.mid(3)) {
        const QStringList parts = tap.split(u':');
        TDataProduct product;
        product.GetDataFromCache(parts.value(0).toInt());
        Key(keypad, parts.value(1, QStringLiteral("1")));
        keypad.SetProduct(product);
    }
    // Flushed so the parent reading the output sees the desk ID now; exec then keeps the process
    // alive with the lines unsent until it is killed.
    std::printf("tapped %d\n", desk->ID);
    std::fflush(stdout);
    return app.exec();
}
