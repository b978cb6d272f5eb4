/*
 * Builds the terminal's windows, owns them, and wires them together through hooks and the main
 * window's services. The constructor runs in order: log code page, support library, catalogue
 * fetchers and printer list first, then the main window. Its services hold lambdas that reach the
 * sign-in and chip windows created after it. Then come the sign-in windows, the data folder, the
 * print queue, the updater, the chip window, and the dialogs parented to the main window. The
 * destructor clears every hook before the windows it points at go, and releases the windows shown
 * over the main window before the main window itself. CloseBackOffice closes the manager's windows
 * and whatever is open over them.
 */
#include "shell/Terminal.h"

#include "api/BroadcastNotifications.h"
#include "api/CatalogueDownload.h"
#include "backoffice/closing/FormOrdersDeadline.h"
#include "backoffice/printqueue/FormPrintQueue.h"
#include "backoffice/scale/DymoScale.h"
#include "backoffice/settings/FormUsersManager.h"
#include "backoffice/stock/FormStockTaking.h"
#include "backoffice/updater/FormUpdater.h"
#include "core/DataFolder.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/LogFiles.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/orders/FormClosedOrders.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/storno/FormDeskStorno.h"
#include "prints/report/PrinterList.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/keyboard/TouchKeyboardHost.h"
#include "shell/ClientServices.h"
#include "shell/FormMain.h"
#include "shell/MainLifecycle.h"
#include "shell/MainOrderDialogs.h"
#include "shell/MainPrintQueue.h"
#include "shell/MainTransfer.h"
#include "signin/SignInHooks.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/device/DeviceView.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/rfid/RFIDLoginForm.h"
#include "signin/users/UsersList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

TTerminal::TTerminal(TTerminalOptions aOptions)
    : fTouchKeyboard(std::make_unique<TTouchKeyboardHost>()) {
    // Set first, so anything logged while the windows are built already uses the chosen code page.
    SetLogCodePage(GetLocalSetingBool(QStringLiteral("LogWindows1250")) ? LogCodePage::Windows1250
                                                                        : LogCodePage::Utf8);
    MessageBox::BindSupportLibrary();
    InstallCatalogueFetchers();
    GetPrinterList(); // the printer index settings default to its selected printer

    // Read out before aOptions is moved into Services; after that move its members are moved-from.
    const QString printQueueFolder = aOptions.PrintQueueFolder;
    auto printerStatus = std::move(aOptions.PrinterStatus);
    // The lambdas from Services read fSignIn and fChipWindow, which are still null here, so they
    // work only once those are created below.
    fForm = std::make_unique<TFormMain>(Services(std::move(aOptions)));
    InstallNotificationHooks(*fForm);
    // The sign-in window is given the windows it opens, so they come first.
    fConnectionSeting = std::make_unique<TFormConnectionSeting>();
    fDeviceView = std::make_unique<TFormDeviceView>();
    fSignIn = std::make_unique<TFormUsersLoginLarge>(*fConnectionSeting, *fDeviceView);
    const bool dataFolder = PrepareDataFolder(); // a failure shows the error box; goes on
    // Needs fForm, which the queue and its window are bound to.
    StartPrintQueue(printQueueFolder, dataFolder, std::move(printerStatus));
    fUpdater = std::make_unique<TFormUpdater>();
    fChipWindow = std::make_unique<TRFIDLoginFrom>();
    // Parented to the main window, which deletes it; fPayment is only a plain pointer.
    fPayment = new TFormOrderChoicePayment(fForm.get());
    fForm->SetPaymentDialog(fPayment);
    fForm->SetOrderDialogs(CreateOrderDialogs(*fForm));
    fForm->SetDeskTransfer(CreateDeskTransfer(*fForm));
    BindBackOffice();

    TFormMain* form = fForm.get();
    // Only a plain pointer to the main window is captured; the destructor clears this hook before
    // fForm is reset.
    SignInHooks::SetMainWindowStatus([form](const QString& aText) { form->SetStatusBar(aText); });
    SignInHooks::SetUpdaterLauncher(
        [this](const TBaseDataRestaurant::TSoftwareVersions& aVersions, const QRect& aGeometry) {
            ShowUpdater(aVersions.Bar.str(), aGeometry);
        });
}

void TTerminal::ShowUpdater(const QString& aVersion, const QRect& aGeometry) {
    fUpdater->version = aVersion;
    fUpdater->setGeometry(aGeometry);
    MessageBox::ShowModal(*fUpdater);
    // The running program is the old one: it ends, and the kiosk session starts the new one.
    if (fUpdater->BarInstalled()) {
        Log(QStringLiteral("Aktualizace: nová verze baru je nainstalována, program se ukončí"));
        // A restart hook set by SetRestartAfterUpdate replaces ending the event loop.
        if (fRestartAfterUpdate)
            fRestartAfterUpdate();
        else
            QCoreApplication::exit(0);
    }
}

TTerminal::~TTerminal() {
    // The queue threads end first; what still waits stays in the queue folder.
    if (fForm)
        fForm->SetPrintNote({});
    delete fPrintQueue;
    fPrintQueue = nullptr;
    // The hooks are cleared so that no callback reaches this terminal or its windows after they
    // are gone.
    SignInHooks::SetMainWindowStatus({});
    SignInHooks::SetUpdaterLauncher({});
    SetBroadcastHooks({});
    fChipWindow.reset(); // shown over the main window, whose child it then is
    fUpdater.reset();
    fSignIn.reset();
    fDeviceView.reset();
    fConnectionSeting.reset();
    fForm.reset();
}

void TTerminal::StartPrintQueue(QString aFolder, bool aDataFolder,
                                std::function<int(const QString&)> aPrinterStatus) {
    // A folder is derived only when none was given and the data folder was prepared; otherwise the
    // folder stays empty, just as when GetDataFolder throws.
    if (aFolder.isEmpty() && aDataFolder) {
        try {
            aFolder = GetDataFolder() + QStringLiteral("/queue");
        } catch (const std::exception& error) {
            Log(QStringLiteral("Tisková fronta zůstane jen v paměti: ") + ErrorMessage(error));
        }
    }
    TPrintQueueOptions options;
    options.Folder = aFolder;
    options.StatusReader = std::move(aPrinterStatus);
    fPrintQueue = new TMainPrintQueue(*fForm, std::move(options));
    // The queue window is parented to the main window and reads the same queues the print queue
    // drives.
    fPrintQueue->SetWindow(new TFormPrintQueue(fPrintQueue->Queues(), QueuePrinters, fForm.get()));
    TMainPrintQueue* queue = fPrintQueue;
    fForm->SetPrintNote([queue] { return queue->StatusNote(); });
}

TPrintQueues& TTerminal::PrintQueues() {
    return fPrintQueue->Queues();
}

void TTerminal::BindBackOffice() {
    TFormMain* form = fForm.get();
    fOrdersDeadline = new TFormOrdersDeadline(
        form->GetTimeline(), [form] { form->Lifecycle().Logout(); }, form);
    // The scale is the main window's: it may be replaced or missing while the program runs.
    fStockTaking = new TFormStockTaking(
        form->GetTimeline(),
        [form]() -> Extended {
            // qobject_cast gives null when no scale is set or it is of another class, and the
            // reading is then 0.
            const auto* scale = qobject_cast<const TDymoScale*>(form->GetDymoScale());
            return scale ? scale->GetValue() : 0;
        },
        form);

    // Hooks of the settings manager: re-lay out the main window, reload categories and products,
    // and show the print queue window; fPrintQueue exists by now because StartPrintQueue runs
    // first.
    fUsersManager = new TFormUsersManager({[form] { form->FormResize(); },
                                           [form] {
                                               form->RefreshCategories();
                                               form->RefreshProducts();
                                           },
                                           [this] { fPrintQueue->ShowWindow(); }},
                                          form);

    TBackOfficeHooks hooks;
    // Each modal window is cleared and activated before it is shown, so a previous user's input
    // never shows again.
    hooks.ShowUzaverka = [this] {
        fOrdersDeadline->ClearForm();
        fOrdersDeadline->FormActivate();
        MessageBox::ShowModal(*fOrdersDeadline);
    };
    hooks.ShowInventura = [this] {
        fStockTaking->ClearForm();
        fStockTaking->FormActivate();
        MessageBox::ShowModal(*fStockTaking);
    };
    hooks.ShowSpravce = [this] {
        fUsersManager->ClearForm();
        // 80 % of the screen, 10 % from its left and top edges; the main window stays usable.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Example: a 1920×1080 screen at 0,0 gives x 192, y 108, width 1536, height 864.
            const QRect area = screen->geometry();
            fUsersManager->setGeometry(area.x() + area.width() / 10, area.y() + area.height() / 10,
                                       area.width() * 8 / 10, area.height() * 8 / 10);
        }
        fUsersManager->FormActivate();
        // Shown without a modal loop; raise and activateWindow bring it in front of the main
        // window.
        fUsersManager->show();
        fUsersManager->raise();
        fUsersManager->activateWindow();
    };
    // Printing the slip goes through the deadline window's own button, with the same effect as a
    // click there.
    hooks.PrintSlipTicket = [this] { fOrdersDeadline->ButtonPrintSlipTicket->click(); };
    hooks.CloseAll = [this] { CloseBackOffice(); };
    form->SetBackOfficeHooks(std::move(hooks));
}

namespace {

// The window and the windows open over it (an order's detail over the settings manager), the
// innermost first.
void CloseWithOpenChildren(QDialog& aDialog) {
    const QList<QDialog*> children = aDialog.findChildren<QDialog*>();
    // Only visible dialogs are rejected; hidden ones are left as they are.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if ((*child)->isVisible())
            (*child)->reject();
    if (aDialog.isVisible())
        aDialog.reject();
}

} // namespace

// The windows a manager works in, and the order dialogs a manager's rights open: none may stay
// for the next user.
void TTerminal::CloseBackOffice() {
    const TOrderDialogs& orders = fForm->OrderDialogs();
    // The print queue's window is listed only when the queue exists; any null entry is skipped.
    for (QDialog* dialog : std::initializer_list<QDialog*>{
             fUsersManager, fOrdersDeadline, fStockTaking, orders.Discount, orders.Storno,
             orders.ClosedOrders, fPrintQueue ? fPrintQueue->Window() : nullptr})
        if (dialog)
            CloseWithOpenChildren(*dialog);
}

TMainServices TTerminal::Services(TTerminalOptions aOptions) {
    // Starts from the client defaults and overrides only the terminal's own services.
    TMainServices services = ClientServices();
    services.CreateScale = std::move(aOptions.CreateScale);
    services.ChipSignIn = [this](QWidget* aParent) { return ShowChipLogin(*fChipWindow, aParent); };
    // A sign-in from the options replaces the sign-in window completely.
    if (aOptions.SignIn) {
        services.SignIn = std::move(aOptions.SignIn);
    } else {
        services.SignIn = [this](QWidget* aParent) {
            // Reparented over the caller's window, passing its current flags so they stay as they
            // were.
            fSignIn->setParent(aParent, fSignIn->windowFlags());
            fSignIn->ClearForm();
            return MessageBox::ShowModal(*fSignIn);
        };
    }
    services.RestartSignIn = [this] { fSignIn->Restart(); };
    services.UserNames = [this] {
        QStringList names;
        // Names come from the sign-in window's user frame, in its order.
        for (const auto& user : fSignIn->FrameUsers->GetUsers().Items())
            names << user->Name.str();
        return names;
    };
    return services;
}
