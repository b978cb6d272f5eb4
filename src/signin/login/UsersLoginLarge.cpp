/*
 * Implements the sign-in window. The first showing calls FormActivate, which disables the keypad
 * and starts a TThreadCheckConnection. When the search ends, SearchFinished starts TimerStart.
 * TimerStartTimer then loads the API access, checks that the client opens, refuses another
 * server's answer, registers the terminal, keeps the server's identity and shows the restaurant,
 * its version and its users. FormResize lays every widget out from the window size and
 * ViewSettings. fSearchAsked is set from the connection window's result and cleared once a
 * terminal registers.
 */
#include "signin/login/UsersLoginLarge.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "core/DeviceIdentity.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/LogArchive.h"
#include "core/NumberText.h"
#include "core/SupportLibrary.h"
#include "core/Version.h"
#include "core/ViewSettings.h"
#include "records/DataRestaurant.h"
#include "records/ServerIdentity.h"
#include "screens/AppCursor.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/WholeScreen.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/summary/FrameStatusBar.h"
#include "signin/SignInHooks.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/device/DeviceView.h"
#include "signin/keypad/CalculatorLogin.h"
#include "signin/login/DataUserInForm.h"
#include "signin/login/ServerChoice.h"
#include "signin/login/ServerProbe.h"
#include "signin/login/ThreadCheckConnection.h"
#include "signin/users/UserIcons.h"
#include "signin/users/UsersList.h"

#include <QScreen>

namespace {

const QColor kNewVersionColor = Palette::kHeader;
constexpr int kMaxKeypadWidth = 327;
constexpr int kLabelGap = 15;
constexpr int kListHeight = 320;
constexpr int kKeyRows = 5;
// The wait before the window looks for its own server again after another server answered.
constexpr int kRetryDelayMs = 2000;

// Halves round to the even neighbour: 254.5 gives 254 and 255.5 gives 256.
int Nearest(Extended aValue) {
    return static_cast<int>(RoundToEven(aValue));
}

QLabel* WhiteLabel(QWidget* aParent, const QString& aText = {}) {
    auto* label = new QLabel(aText, aParent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

TRestActionButton* Key(QWidget* aParent, const QString& aCaption, const QColor& aColor) {
    auto* button = new TRestActionButton(aParent);
    button->setText(aCaption);
    button->SetBackColor(aColor);
    button->SetFontColor(Qt::white);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Places a label at the right of its picture, centred on it vertically.
void BesidePicture(QLabel* aLabel, const QLabel* aPicture) {
    // Resized to its text first, so the centring below uses the real label height. For example, a
    // picture at top 100 with height 40 and a label 20 high puts the label at y 110.
    aLabel->adjustSize();
    const QRect picture = aPicture->geometry();
    aLabel->move(picture.right() + 1 + kLabelGap,
                 picture.top() + (picture.height() - aLabel->height()) / 2);
}

} // namespace

TFormUsersLoginLarge::TFormUsersLoginLarge(TFormConnectionSeting& aConnection,
                                           TFormDeviceView& aDevice, QWidget* aParent)
    : QDialog(aParent), fConnection(aConnection), fDevice(aDevice) {
    setWindowTitle(QStringLiteral("Tavernica Bar"));
    FillScreen(*this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    setPalette(palette);

    FrameUsers = new TFrameUsersList(this);
    ImageUsers = new QLabel(this);
    ImageUsers->setScaledContents(true);
    LabelUsers = WhiteLabel(this, QStringLiteral("Seznam uživatelů"));

    FrameCalculator = new TFrameCalculatorLogin(this);

    PanelInfo = new QWidget(this);
    ImageHome = new QLabel(PanelInfo);
    ImageHome->setScaledContents(true);
    LabelRestaurace = WhiteLabel(PanelInfo);
    ImageSelectedUser = new QLabel(PanelInfo);
    ImageSelectedUser->setScaledContents(true);
    LabelSelectedUser = WhiteLabel(PanelInfo);

    ButtonClose = Key(this, QStringLiteral("Zavřít"), Palette::kClose);
    ButtonNewVersion = Key(this, QStringLiteral("Stáhnout novou verzi"), kNewVersionColor);
    // Shown only by ShowConnected when it finds a newer version.
    ButtonNewVersion->hide();

    FrameStatusBar = new TFrameStatusBar(this);

    // Started by SearchFinished, or by "OK" in the connection window. The single shot lets the
    // connection steps run once per start.
    TimerStart.setInterval(kStartDelayMs);
    TimerStart.setSingleShot(true);

    connect(FrameUsers, &TFrameUsersList::UserSelected, this,
            &TFormUsersLoginLarge::SetSelectedUser);
    connect(FrameCalculator, &TFrameCalculatorLogin::LoginRequested, this,
            &TFormUsersLoginLarge::CheckLogin);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ButtonNewVersion, &QAbstractButton::clicked, this,
            &TFormUsersLoginLarge::ButtonNewVersionClick);
    connect(FrameStatusBar, &TFrameStatusBar::SetConnectionClicked, this,
            &TFormUsersLoginLarge::FrameStatusBarLabelSetConnectionClick);
    connect(&TimerStart, &QTimer::timeout, this, &TFormUsersLoginLarge::TimerStartTimer);

    BindAppCursor(); // the search shows its busy cursor
    // The labels exist by now, which SelectedUser needs when it builds the user object.
    ClearForm();
}

TFormUsersLoginLarge::~TFormUsersLoginLarge() {
    // Stops and joins the search thread first, while every member it can reach through the window
    // still exists.
    CheckConnection.reset();
}

void TFormUsersLoginLarge::ClearForm() {
    GetUser().ClearData();
    LabelRestaurace->setText(QStringLiteral("Stahuji data..."));
    LabelSelectedUser->clear();
    FrameCalculator->ClearFrame();
    FrameUsers->ClearFrame();
    FrameStatusBar->ClearFrame();
}

TDataUser& TFormUsersLoginLarge::GetUser() {
    return SelectedUser();
}

TDataUserInForm& TFormUsersLoginLarge::SelectedUser() {
    // Created on first use and bound to the user label and picture, which then show the selected
    // user.
    if (!User)
        User = std::make_unique<TDataUserInForm>(*LabelSelectedUser, *ImageSelectedUser);
    return *User;
}

void TFormUsersLoginLarge::SetSelectedUser(const TDataUser* aUser) {
    if (aUser)
        GetUser().Assign(aUser);
    else
        GetUser().ClearData();
    FrameCalculator->ClearFrame();
    FrameCalculator->EditInput->setFocus();
}

bool TFormUsersLoginLarge::CheckLogin(const QString& aCode) {
    // The checks run in order: a user is picked, then a code is typed, and only then is the server
    // asked.
    if (!GetUser().Exists) {
        Chyba(QStringLiteral("Vyberte uživatele"));
        return false;
    }
    if (aCode.isEmpty()) {
        Chyba(QStringLiteral("Zadejte heslo"));
        return false;
    }
    if (!ClientAPI().LoginUser(GetUser().ID, aCode, false)) {
        Chyba(QStringLiteral("Přístupové údaje nebyli nalezeny"));
        // The next try starts from an empty field.
        FrameCalculator->ClearFrame();
        FrameCalculator->EditInput->clear();
        return false;
    }
    // Accepted is the one result that done() passes on without stopping the search.
    accept();
    return true;
}

void TFormUsersLoginLarge::SetStatus(const QString& aStatus, bool aShowSetConnection) {
    FrameStatusBar->SetStatus(aStatus, aShowSetConnection);
}

int TFormUsersLoginLarge::GetButtonHeight() const {
    return TFrameCalculatorLogin::ButtonHeightFor(FrameCalculator->height());
}

void TFormUsersLoginLarge::FrameStatusBarLabelSetConnectionClick() {
    TFormConnectionSeting& settings = fConnection;
    settings.ClearForm();
    settings.SetModeManually();
    const int result = MessageBox::ShowModal(settings);
    // There are three outcomes. A search request sets the flag and restarts the thread, which
    // reads it at its start. "OK" goes on to the connection. Any other result ends the program.
    if (result == TFormConnectionSeting::kSearchAsked) {
        fSearchAsked = true;
        FormActivate();
    } else if (result == QDialog::Accepted) {
        TimerStart.start();
    } else {
        Terminate();
    }
}

int TFormUsersLoginLarge::ChooseServer(const std::vector<TFoundServer>& aServers) {
    TFormServerChoice chooser(aServers, this);
    // Cancelling the chooser gives -1, which the search treats as interrupted.
    if (MessageBox::ShowModal(chooser) != QDialog::Accepted)
        return -1;
    return chooser.Chosen();
}

void TFormUsersLoginLarge::SearchFinished() {
    TimerStart.start();
    FrameCalculator->setEnabled(true);
}

void TFormUsersLoginLarge::done(int aResult) {
    // On any end but "OK", the search is told to stop and no connection step starts afterwards.
    if (aResult != QDialog::Accepted) {
        if (CheckConnection)
            CheckConnection->TerminateRunning();
        TimerStart.stop();
    }
    QDialog::done(aResult);
}

void TFormUsersLoginLarge::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // OnlyOne is true at construction and after Restart, so only those showings search.
    if (OnlyOne)
        FormActivate();
}

void TFormUsersLoginLarge::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    FormResize();
}

void TFormUsersLoginLarge::FormActivate() {
    FormResize();
    CopyAndSaveLogs();
    FrameCalculator->EditInput->setPlaceholderText(QStringLiteral("Zadejte heslo"));
    // The keypad stays disabled until SearchFinished, so no login is tried before a server is
    // known.
    FrameCalculator->setEnabled(false);
    // Any earlier thread is stopped and joined before the new one takes its place.
    CheckConnection.reset();
    CheckConnection = std::make_unique<TThreadCheckConnection>(*this);
    // Idle priority would starve the search on a busy machine (the thread and its probes
    // would only run when nothing else wants the processor); the window stays responsive
    // at normal priority, since the search only waits on its connections.
    CheckConnection->Start(QThread::NormalPriority);
    OnlyOne = false;
}

void TFormUsersLoginLarge::FormResize() {
    InitView(width());
    const TViewSettings& view = ViewSettings();
    const int height = this->height();
    // The four pixels kept off the width are left out of every column calculation. For example, a
    // width of 1024 gives x 1020.
    const int x = width() - 4;

    FrameCalculator->SetFont(view.FontName, view.FontSizeCalculator, view.FontSize);
    // A quarter of x minus the section gap, capped at the maximum. With x 1020 this is 255 minus
    // the gap.
    const int keypadWidth =
        std::min(Nearest(x / 4.0L) - view.SpaceBetweenSections, kMaxKeypadWidth);
    // The keys fill the upper half of the keypad; the keypad stands where its keys are
    // centred in the window, leaving room for the restaurant and the user above them.
    const int keyRows = kKeyRows * TFrameCalculatorLogin::ButtonHeightFor(height);
    // The lower bound keeps room for two rows (restaurant and user) in PanelInfo above the keypad,
    // so ImageHome never gets a negative top.
    const int keypadTop = std::max(Nearest((height - keyRows) / 2.0L),
                                   2 * (view.ButtonHeight + view.SpaceBetweenButtons));
    // The keypad starts at the middle of x and is as tall as the window. It therefore runs under
    // the status bar, which is why that bar is raised below.
    FrameCalculator->setGeometry(Nearest(x / 2.0L), keypadTop, keypadWidth, height);

    FrameUsers->SetFont(view.FontName, view.FontSizeLarge);
    // The list is a quarter of the width on a large display, otherwise 30%. It ends at the
    // keypad's left edge and starts below the keypad's input panel.
    const int listWidth = view.DisplayLarge ? Nearest(width() / 4.0L) : Nearest(width() * 0.3L);
    FrameUsers->setGeometry(FrameCalculator->x() - listWidth,
                            keypadTop + FrameCalculator->PanelInput->height() +
                                view.SpaceBetweenButtons,
                            listWidth, kListHeight);

    // The users picture sits one button row above the list, at its left edge.
    ImageUsers->setGeometry(FrameUsers->x(),
                            FrameUsers->y() - view.SpaceBetweenButtons - view.ButtonHeight,
                            view.ButtonHeight, view.ButtonHeight);
    ImageUsers->setPixmap(UsersIcon(view.ButtonHeight));
    LabelUsers->setFont(QFont(view.FontName, view.FontSizeLargest));
    BesidePicture(LabelUsers, ImageUsers);

    // The panel runs from just right of the keypad's left edge to the window edge. Its height is
    // keypadTop, so the two rows placed from its bottom end just above the keypad.
    PanelInfo->setGeometry(FrameCalculator->x() + 2, 0, width() - FrameCalculator->x() - 2,
                           keypadTop);
    const int panelHeight = PanelInfo->height();
    ImageHome->setGeometry(0, panelHeight - 2 * view.SpaceBetweenButtons - 2 * view.ButtonHeight,
                           view.ButtonHeight, view.ButtonHeight);
    ImageHome->setPixmap(HomeIcon(view.ButtonHeight));
    ImageSelectedUser->setGeometry(0, panelHeight - view.ButtonHeight - view.SpaceBetweenButtons,
                                   view.ButtonHeight, view.ButtonHeight);
    const QFont largest(view.FontName, view.FontSizeLargest);
    LabelRestaurace->setFont(largest);
    LabelSelectedUser->setFont(largest);
    BesidePicture(LabelRestaurace, ImageHome);
    BesidePicture(LabelSelectedUser, ImageSelectedUser);
    SelectedUser().UpdateInSystem(); // the picture at its new size

    const int margin = view.DisplayLarge ? 100 : 50;
    // The close key sits in the bottom right corner, inset by the margin. The new-version key
    // shares its row and height, in the keypad's column and with the keypad's width.
    const QSize closeSize = view.DisplayLarge ? QSize(169, 66) : QSize(129, 57);
    const QFont large(view.FontName, view.FontSizeLarge);
    ButtonClose->setFont(large);
    ButtonClose->setGeometry(width() - margin - closeSize.width(),
                             height - margin - closeSize.height(), closeSize.width(),
                             closeSize.height());
    ButtonNewVersion->setFont(large);
    ButtonNewVersion->setGeometry(FrameCalculator->x(), height - margin - closeSize.height(),
                                  keypadWidth, closeSize.height());

    FrameStatusBar->setGeometry(0, height - FrameStatusBar->height(), width(),
                                FrameStatusBar->height());
    // Both go above the full-height keypad that they overlap.
    FrameStatusBar->raise();
    ButtonNewVersion->raise();
}

void TFormUsersLoginLarge::TimerStartTimer() {
    TimerStart.stop();
    Log(QStringLiteral("Načtení informací pro přihlášení do API"));
    LoadApiAccess();
    Log(QStringLiteral("Aktivace ClientSocketu"));
    // If opening fails, nothing more happens here; the window keeps its current status.
    if (!ClientAPI().Open())
        return;
    ClientAPI().Close(); // every request opens its own connection
    SetStatus(QStringLiteral("Připojeno k \"") + ClientAPI().GetServerIP() + u':' +
                  QString::number(ClientAPI().GetPort()) +
                  QStringLiteral("\", registruji aplikaci ..."),
              false);
    Log(QStringLiteral("Kontrola registrace klienta k serverové aplikaci"));
    // The identity check comes before registration; the header gives the reason.
    if (!OwnServerAnswers())
        return;
    if (RegisterTerminal()) {
        // The server becomes the till's own only after it accepted the terminal.
        KeepServer();
        ShowConnected();
    }
}

bool TFormUsersLoginLarge::OwnServerAnswers() {
    const QString own = GetLocalSetingText(QStringLiteral("ServerId"));
    // With no saved identity, or after a search the user asked for, whatever answers is accepted.
    if (own.isEmpty() || fSearchAsked)
        return true;
    const TFoundServer found = IdentifyServer(ClientAPI().GetServerIP(), ClientAPI().GetPort());
    if (found.ID == own)
        return true;
    const QString other =
        QStringLiteral("Na adrese \"") + ClientAPI().GetServerIP() + u':' +
        QString::number(ClientAPI().GetPort()) + QStringLiteral("\" odpovídá jiný server") +
        (found.RestaurantName.isEmpty() ? QString()
                                        : QStringLiteral(" (") + found.RestaurantName + u')') +
        QStringLiteral(", než ke kterému terminál patří (") +
        GetLocalSetingText(QStringLiteral("ServerRestaurant")) +
        QStringLiteral("): nepřipojuji se");
    Log(other);
    SetStatus(other, true);
    // The own server is waited for again.
    QTimer::singleShot(kRetryDelayMs, this, [this] {
        if (isVisible())
            FormActivate();
    });
    return false;
}

void TFormUsersLoginLarge::KeepServer() {
    const TServerIdentity& identity = GetServerIdentity();
    // Cleared even when the identity is empty, so the next start waits for the saved server
    // instead of searching.
    fSearchAsked = false;
    // With no identity from the server, the previously saved one stays.
    if (identity.ID.isEmpty())
        return;
    SetLocalSeting(QStringLiteral("ServerId"), identity.ID);
    SetLocalSeting(QStringLiteral("ServerRestaurant"), identity.RestaurantName);
}

bool TFormUsersLoginLarge::RegisterTerminal() {
    // Each refusal shows the device window for new access data. "OK" tries the registration again,
    // and anything else ends the program.
    while (!ClientAPI().RegisterDevice(false)) {
        Log(QStringLiteral("Aplikace nemá přístup do serverové aplikaci"));
        Chyba(QStringLiteral("Vaše zařízení není oprávněno k připojení do systému"));
        Log(QStringLiteral("Zobrazení formuláře pro zadání přihlašovacích údajů do API"));
        TFormDeviceView& device = fDevice;
        device.ClearForm();
        device.SetAccess(GetApiAccess().Login, GetApiAccess().Key);
        device.SetDeviceID(LoadDeviceID());
        if (MessageBox::ShowModal(device) != QDialog::Accepted) {
            Log(QStringLiteral("Aplikace nedokázala získat přístup do API, aplikace se uzavře"));
            Terminate();
            return false;
        }
    }
    return true;
}

void TFormUsersLoginLarge::ShowConnected() {
    LabelRestaurace->setText(GetRestaurant().Name);
    BesidePicture(LabelRestaurace, ImageHome);
    const QString installed = GetVersion();
    const QString available = GetRestaurant().SoftwareVersions.Bar;
    // This result alone decides the update suffix and whether the download key shows.
    const bool newer = CompareVersion(installed, available);
    QString status = QStringLiteral("Připojeno k \"") + ClientAPI().GetServerIP() + u':' +
                     QString::number(ClientAPI().GetPort()) +
                     QStringLiteral("\", nainstalovaná verze baru: ") + installed +
                     QStringLiteral(", dostupná verze: ") + available;
    if (newer)
        status += QStringLiteral(" - JE K DISPOZICI AKTUALIZACE");
    SetStatus(status, false);
    ButtonNewVersion->setVisible(newer);
    FrameUsers->RefreshSez();
}

void TFormUsersLoginLarge::ButtonNewVersionClick() {
    const QRect screen = this->screen()->geometry();
    // The updater gets the middle quarter of the screen. For example, 1920x1080 at the origin
    // gives 480,270 with size 960x540.
    const QRect geometry(screen.x() + screen.width() / 4, screen.y() + screen.height() / 4,
                         screen.width() / 2, screen.height() / 2);
    SignInHooks::LaunchUpdater(GetRestaurant().SoftwareVersions, geometry);
}
