/*
 * Serves as the terminal's main window. It creates the header, catalogue, keypad, bill, summary,
 * note, status bar and table map as absolutely positioned children, wires them to one another and
 * to global record and connection hooks, and hands startup, activation, logout and closing to
 * TMainLifecycle. Table operations run through TDeskOperations over fBill, which calls back into
 * the window through TDeskHooks. Map mode applies when the EnableMap setting is on and no table
 * has been opened from it; the map and the bar key then replace the catalogue and bill. All
 * geometry comes from FormResize: it computes a layout from the view settings and sizes, applies
 * it, then places the summary and note under the bill.
 */
#include "shell/FormMain.h"

#include "api/ClientRequestDesks.h"
#include "api/ConnectionState.h"
#include "api/bill/DeskOperations.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "records/DataUser.h"
#include "records/RecordHooks.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameCategories.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/map/FrameDeskOpened.h"
#include "screens/map/FrameMap.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/ClickableLabel.h"
#include "screens/summary/FormOrderNote.h"
#include "screens/summary/FrameDeskNoteSummary.h"
#include "screens/summary/FrameOrderSummary.h"
#include "screens/summary/FrameStatusBar.h"
#include "shell/MainLifecycle.h"
#include "shell/MainShortcutFilter.h"
#include "shell/MainTableActions.h"
#include "shell/MainTickets.h"
#include "shell/MainTransfer.h"
#include "shell/MainUnsent.h"
#include "signin/users/UserIcons.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// Shown instead of the ordinary status text for as long as the connection is marked lost.
const QString kConnectionLost =
    QStringLiteral("Server neodpovídá – spojení je přerušeno, změny zůstávají v terminálu");
// Added to the keypad's height in ResizeOrderSummary, so the summary ends where a keypad starting
// 70 pixels down ends.
constexpr int kSectionsTop = 70;

// The parent owns the widget; the object name is what the style sheet's # selectors match.
template <typename T> T* Named(QWidget* aParent, const QString& aName) {
    auto* widget = new T(aParent);
    widget->setObjectName(aName);
    return widget;
}

// T must offer SetBackColor and SetFontColor. The geometry set here is provisional, and
// ApplyLayout replaces it for the buttons it places.
template <typename T = TRestActionButton>
T* HeaderButton(QWidget* aParent, const QString& aName, const QString& aCaption,
                const QColor& aColor, int aWidth) {
    auto* button = Named<T>(aParent, aName);
    button->setText(aCaption);
    button->SetBackColor(aColor);
    button->SetFontColor(Qt::white);
    button->setGeometry(0, 8, aWidth, 54);
    return button;
}

} // namespace

TFormMain::TFormMain(TMainServices aServices, QWidget* aParent) : QWidget(aParent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Tavernica Bar"));
    // White only for the window's own captions: the summary and note panels are silver.
    setStyleSheet(
        Palette::Css(QStringLiteral("TFormMain{background:{window}} TFormMain>QLabel{color:white} "
                                    "#PanelOpenDeskTitle{background:#E88A05} "
                                    "#PanelOpenDeskTitle>QLabel{color:white}")));
    // Without this attribute, a plain QWidget subclass does not paint the style sheet's TFormMain
    // background.
    setAttribute(Qt::WA_StyledBackground);
    CreateHeader();
    CreateSections();
    // The user-name source is copied into the map here, before the services are moved into the
    // lifecycle below; reversing the order would hand the map an empty function.
    CreateMap(aServices.UserNames);
    // The icon is drawn at Image3's own height, 54 pixels as set in CreateHeader.
    RecordHooks::SetLogedUserRefresh([this](const RecordHooks::TLogedUserView& aView) {
        LabelLogedUser->setText(aView.Label);
        ButtonLogout->setVisible(aView.LogoutVisible);
        Image3->setPixmap(aView.IsManager ? ManagerIcon(Image3->height())
                                          : UserIcon(Image3->height()));
    });
    RecordHooks::SetCategoriesRefresh([this] { RefreshCategories(); });
    RecordHooks::SetProductsRefresh([this] { RefreshProducts(); });
    ConnectionState::SetObserver([this](bool aAnswered) {
        // A request made on a worker thread reports there: the window changes on its own.
        QMetaObject::invokeMethod(this, [this, aAnswered] { SetConnectionLost(!aAnswered); });
    });
    // Created only after the header, sections and map exist, because the lifecycle works on them.
    fLifecycle = new TMainLifecycle(*this, std::move(aServices));
    new TMainShortcutFilter(*this);
    connect(ButtonLogout, &QAbstractButton::clicked, fLifecycle, &TMainLifecycle::Logout);
    connect(ButtonUzaverka, &QAbstractButton::clicked, this, &TFormMain::ButtonUzaverkaClick);
    connect(ButtonInventura, &QAbstractButton::clicked, this, &TFormMain::ButtonInventuraClick);
    connect(ButtonShowBar, &QAbstractButton::clicked, this, &TFormMain::ButtonShowBarClick);
    // Runs last, once every control and hook is wired.
    StartApplication();
}

// Clears every global hook the constructor set, so records and connection state no longer call
// into a destroyed window.
TFormMain::~TFormMain() {
    RecordHooks::SetLogedUserRefresh({});
    RecordHooks::SetCategoriesRefresh({});
    RecordHooks::SetProductsRefresh({});
    ConnectionState::SetObserver({});
}

void TFormMain::CreateHeader() {
    Image3 = Named<QLabel>(this, QStringLiteral("Image3"));
    Image3->setGeometry(8, 8, 54, 54);
    LabelLogedUser = Named<QLabel>(this, QStringLiteral("LabelLogedUser"));
    LabelLogedUser->setText(QStringLiteral("Přihlášený uživatel"));
    ButtonLogout = HeaderButton(this, QStringLiteral("ButtonLogout"), QStringLiteral("Odhlásit"),
                                Palette::kAccount, 105);
    ImageCategory = Named<QLabel>(this, QStringLiteral("ImageCategory"));
    LabelCategory = Named<QLabel>(this, QStringLiteral("LabelCategory"));
    LabelCategory->setText(QStringLiteral("Kategorie"));
    ButtonInventura = HeaderButton(this, QStringLiteral("ButtonInventura"),
                                   QStringLiteral("Inventura"), Palette::kManager, 145);
    ButtonUzaverka = HeaderButton(this, QStringLiteral("ButtonUzaverka"),
                                  QStringLiteral("Uzávěrka"), Palette::kManager, 145);
    ButtonShowBar = HeaderButton<TRestFoodButton>(this, QStringLiteral("ButtonShowBar"),
                                                  QStringLiteral("Bar"), Palette::kAltKey, 145);
    // Tag 1 is the table id ButtonShowBarClick falls back on when the map's list has no startup
    // table.
    ButtonShowBar->SetTag(1);
    ButtonShowBar->SetPriceFontColor(Qt::white);
    PanelOpenDeskTitle = Named<QFrame>(this, QStringLiteral("PanelOpenDeskTitle"));
    PanelOpenDeskTitle->setAttribute(Qt::WA_StyledBackground);
    PanelOpenDeskTitle->setCursor(Qt::PointingHandCursor);
    auto* title =
        Named<TClickableLabel>(PanelOpenDeskTitle, QStringLiteral("LabelOpenedDeskTitle"));
    // The label fills the title, so a tap anywhere on it drops the list down.
    connect(title, &TClickableLabel::Clicked, this, &TFormMain::PanelOpenDeskTitleClick);
    LabelOpenedDeskTitle = title;
    LabelOpenedDeskTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelOpenedDeskTitle->setContentsMargins(10, 0, 10, 0);
    Image2 = Named<QLabel>(PanelOpenDeskTitle, QStringLiteral("Image2"));
    LabelLastActivity = Named<QLabel>(this, QStringLiteral("LabelLastActivity"));
    // Both activity labels stay hidden; ShowActivity only sets their text.
    LabelLastActivity->hide();
    LabelHowLongInactivity = Named<QLabel>(this, QStringLiteral("LabelHowLongInactivity"));
    LabelHowLongInactivity->hide();
}

void TFormMain::CreateSections() {
    FrameCategories = Named<TFrameCategories>(this, QStringLiteral("FrameCategories"));
    FrameProducts = Named<TFrameProducts>(this, QStringLiteral("FrameProducts"));
    FrameCalculator = Named<TFrameCalculator>(this, QStringLiteral("FrameCalculator"));
    FrameCategories->SetProductsFrame(FrameProducts);
    // Products read the keypad's half-portion state each time they ask, instead of keeping a copy.
    FrameProducts->SetHalfsSource([this] { return FrameCalculator->Halfs(); });
    connect(FrameProducts, &TFrameProducts::CategoryShown, LabelCategory,
            [this](const QString& aName) {
                LabelCategory->setText(aName);
                LabelCategory->adjustSize();
            });
    connect(FrameProducts, &TFrameProducts::ProductSelected, FrameCalculator,
            &TFrameCalculator::SetProduct);
    connect(FrameCalculator, &TFrameCalculator::HalfsChanged, FrameProducts,
            &TFrameProducts::RepaintButtons);
    FrameOrder = Named<TFrameOrder>(this, QStringLiteral("FrameOrder"));
    // The hooks are filled before TDeskOperations is built, because it takes them by move.
    TDeskHooks hooks;
    hooks.AddTimeline = [this](const QString& aAction) { fTimeline.Add(aAction); };
    hooks.ShowDeskName = [this](const QString& aName) { LabelOpenedDeskTitle->setText(aName); };
    // Clearing the flag lets MapMode turn true again, and the relayout then shows the map.
    hooks.DeskLeft = [this] {
        fDeskOpened = false;
        FormResize();
    };
    // Uses FrameDesks, which CreateMap creates later, so this hook must not fire before
    // construction ends.
    hooks.DeskShown = [this] {
        FrameCalculator->ClearProduct();
        FrameDesks->hide();
    };
    // fUnsent is created just after fDesk, so a change reported in between is skipped.
    hooks.UnsentChanged = [this] {
        if (fUnsent)
            fUnsent->RefreshStatusNote();
    };
    hooks.TicketsAfterSend = PrintTicketsAfterSend;
    hooks.TicketsAfterPayment = PrintTicketsAfterPayment;
    hooks.TicketAfterCancel = PrintTicketAfterCancel;
    FrameOrder->SetBill(&fBill);
    fDesk = std::make_unique<TDeskOperations>(fBill, std::move(hooks));
    fUnsent = std::make_unique<TMainUnsent>(*this);
    FrameCalculator->SetFrameOrder(FrameOrder);
    FrameCalculator->SetActions(MainTableActions(*this));
    connect(FrameOrder, &TFrameOrder::LineClicked, FrameCalculator,
            &TFrameCalculator::OrderLineClicked);
    FrameOrder->SetSelectOne(true);
    FrameOrderSummary = Named<TFrameOrderSummary>(this, QStringLiteral("FrameOrderSummary"));
    FrameDeskNote = Named<TFrameDeskNoteSummary>(this, QStringLiteral("FrameDeskNote"));
    // Hidden until FormResize finds a note to show.
    FrameDeskNote->hide();
    // Every change of bill totals re-measures the summary and resizes the bill above it.
    connect(FrameOrder, &TFrameOrder::SummaryChanged, this, &TFormMain::ResizeOrderSummary);
    connect(FrameOrder, &TFrameOrder::NoteChanged, this, &TFormMain::RefreshFrameNote);
    FormOrderNote = Named<TFormOrderNote>(this, QStringLiteral("FormOrderNote"));
    // The note form asks on demand whether a bill line is selected.
    FormOrderNote->SetLineCheckedSource(
        [this] { return FrameOrder->GetSelectedOrderItem() != nullptr; });
    FrameStatus = Named<TFrameStatusBar>(this, QStringLiteral("FrameStatus"));
}

void TFormMain::CreateMap(std::function<QStringList()> aUserNames) {
    FrameDesks = new TFrameDeskOpened(this);
    PanelMap = new TFrameMap(this);
    // The list the drop-down fetches is moved on to the map, which keeps it as its table cache.
    FrameDesks->SetListTaken(
        [this](TOwningList<TDataDesk> aDesks) { PanelMap->RefreshOpenedDesks(std::move(aDesks)); });
    // Hidden until ApplyLayout shows it in map mode.
    PanelMap->hide();
    PanelMap->SetBarButton(ButtonShowBar);
    TMapHooks hooks;
    hooks.UserNames = std::move(aUserNames);
    hooks.OpenDesk = [this](const QString& aName) { OpenMapTable(aName); };
    hooks.DropOnto = [this](const QString& aFrom, const QString& aTo) {
        ShowMapTransfer(*this, aFrom, aTo);
    };
    PanelMap->SetHooks(std::move(hooks));
}

void TFormMain::OpenMapTable(const QString& aName) {
    // The table opens through the key; while it is disabled the keypad keeps what it shows.
    if (!FrameCalculator->ButtonOpenTable->isEnabled())
        return;
    // Goes the same way as typing a name on the keypad and pressing the key.
    FrameCalculator->EditInput->setText(aName);
    FrameCalculator->ButtonOpenTable->click();
}

// The window takes ownership; the previous scale object is destroyed when replaced.
void TFormMain::SetDymoScale(std::unique_ptr<QObject> aScale) {
    fDymoScale = std::move(aScale);
}

bool TFormMain::RefreshPending() const {
    return fLifecycle->RefreshPending();
}
void TFormMain::SetRefreshPending(bool aValue) {
    fLifecycle->SetRefreshPending(aValue);
}

void TFormMain::StartApplication() {
    fLifecycle->StartApplication();
}

void TFormMain::ResetDeskState() {
    fDeskOpened = false;
    PanelMap->SetSelectedRoom(0);
    // The next user's map starts from a fresh table list.
    PanelMap->ClearCache();
}

// ButtonShowBar and PanelMap are missing from this list; ApplyLayout, reached through FormResize,
// sets them and then narrows the sections to non-map mode.
void TFormMain::RefreshAccess() {
    const bool signedIn = GetUser().Exists;
    for (QWidget* control :
         {static_cast<QWidget*>(Image3), static_cast<QWidget*>(LabelLogedUser),
          static_cast<QWidget*>(ButtonLogout), static_cast<QWidget*>(ImageCategory),
          static_cast<QWidget*>(LabelCategory), static_cast<QWidget*>(PanelOpenDeskTitle),
          static_cast<QWidget*>(LabelOpenedDeskTitle), static_cast<QWidget*>(Image2),
          static_cast<QWidget*>(FrameCategories), static_cast<QWidget*>(FrameProducts),
          static_cast<QWidget*>(FrameCalculator), static_cast<QWidget*>(FrameOrder),
          static_cast<QWidget*>(FrameOrderSummary), static_cast<QWidget*>(ButtonUzaverka),
          static_cast<QWidget*>(ButtonInventura)})
        control->setVisible(signedIn);
    FrameCalculator->RefreshRights();
    FormResize();
}

// Kept apart from the connection state, so the text returns once the connection is back.
void TFormMain::SetStatusBar(const QString& aValue) {
    fStatusText = aValue;
    RefreshStatusBar();
}

// Parts are joined with " – ", and empty parts are skipped; status "S", unsent note "U" and no
// print note give "S – U", while all three empty give an empty bar. The link is never shown from
// here.
void TFormMain::RefreshStatusBar() {
    QString text = fConnectionLost ? kConnectionLost : fStatusText;
    if (const QString unsent = fUnsent ? fUnsent->StatusNote() : QString(); !unsent.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" – ")) + unsent;
    if (const QString printing = fPrintNote ? fPrintNote() : QString(); !printing.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" – ")) + printing;
    FrameStatus->SetStatus(text, false);
}

// Repeated reports of the same state do nothing, so the unsent handler hears only real changes.
void TFormMain::SetConnectionLost(bool aLost) {
    if (aLost == fConnectionLost)
        return;
    fConnectionLost = aLost;
    RefreshStatusBar();
    if (fUnsent)
        fUnsent->ConnectionChanged(aLost);
}
// Returns the composed text on screen, which may be the connection message rather than
// fStatusText.
QString TFormMain::StatusText() const {
    return FrameStatus->LabelStatus()->text();
}
void TFormMain::ClearStatus() {
    SetStatusBar(QString());
}

void TFormMain::RefreshCategories() {
    FrameCategories->RefreshCategories();
}

void TFormMain::RefreshProducts() {
    FrameProducts->RefreshProducts();
}

void TFormMain::ClearScreens() {
    LabelCategory->clear();
    FrameCategories->ClearFrame();
    FrameProducts->ClearFrame();
    FrameOrderSummary->ClearFrame();
    // The next user starts from "1" without the last user's value or half portion.
    FrameCalculator->ClearFrame();
    FrameCalculator->RefreshValue();
    // The keypad stays disabled until PrepareOrderFrame or PrepareWorkingScreens enables it.
    FrameCalculator->setEnabled(false);
}

void TFormMain::PrepareOrderFrame() {
    FrameCalculator->setEnabled(true);
    // The bill is detached from any table.
    fBill.SetDesk(nullptr);
    FrameOrder->SetSelectOne(true);
}

void TFormMain::PrepareWorkingScreens() {
    FrameCalculator->setEnabled(true);
    RefreshCategories();
    RefreshAccess();
}

void TFormMain::ClearProductCategory() {
    FrameProducts->ClearCategory();
}

bool TFormMain::BillChanged() const {
    return fBill.Changed();
}

void TFormMain::CloseOpenDesk() {
    fDesk->CloseDesk(false);
}
int TFormMain::SelectedRoom() const {
    return PanelMap->SelectedRoom();
}

void TFormMain::RefreshMap() {
    // The fetch comes before the relayout, so the map is sized with the fresh list.
    PanelMap->FetchOpenedDesks();
    FormResize();
}

void TFormMain::RepaintMap(bool aForce) {
    // Built at the size the layout gives it, so its tables land at their places.
    FormResize();
    PanelMap->RepaintMap(aForce);
}

// A table is set only when the request runs, succeeds and returns an existing table. Otherwise any
// server message is logged, and exceptions are logged without leaving this method, so callers go
// on to hide the list and relayout.
void TFormMain::ShowDesk(int aID) {
    Log(QStringLiteral("Připravuji request pro výběr stolu"));
    Log(QStringLiteral("ID ") + QString::number(aID));
    try {
        TClientRequestDesks request;
        if (request.ExecuteData(aID) && request.Response.Status && request.Response.Desk &&
            request.Response.Desk->Exists)
            fDesk->SetDesk(request.Response.Desk.get());
        else if (!request.Response.ErrorMessage.isEmpty())
            SaveErrorLog(request.Response.ErrorMessage);
    } catch (const std::exception& e) {
        SaveErrorLog(QString::fromUtf8(e.what()));
    }
    Log(QStringLiteral("Dokončeno"));
}

void TFormMain::PanelOpenDeskTitleClick() {
    // The drop-down may reach over the bill, a visible note and the summary plus 24 pixels; for a
    // bill of 400, no note and a summary of 100, that is 524.
    const int maxHeight = FrameOrder->height() +
                          (FrameDeskNote->isVisible() ? FrameDeskNote->height() : 0) +
                          FrameOrderSummary->height() + 24;
    FrameDesks->Display(
        0, PanelOpenDeskTitle, [this](int aDeskID) { SelectDesk(aDeskID); }, maxHeight);
}

void TFormMain::SelectDesk(int aDeskID) {
    Log(QStringLiteral("SelectDesk"));
    // While the desk is busy no request is sent, yet the list still closes and the layout updates.
    if (!fDesk->Busy())
        ShowDesk(aDeskID);
    FrameDesks->hide();
    if (GetLocalSeting(QStringLiteral("EnableMap"), false))
        fDeskOpened = true;
    FormResize();
}

void TFormMain::ButtonShowBarClick() {
    // Unlike SelectDesk, a busy desk makes the whole click do nothing.
    if (fDesk->Busy())
        return;
    Log(QStringLiteral("SelectDesk"));
    // The startup table's own id when the list knows it: not every server gives it id 1.
    int id = ButtonShowBar->Tag();
    // With several startup tables, the last one in the cache wins; with tag 1 and a startup table
    // of ID 7, id becomes 7.
    for (const auto& desk : PanelMap->DesksCache())
        if (desk->Startup)
            id = desk->ID;
    ShowDesk(id);
    FrameDesks->hide();
    if (GetLocalSeting(QStringLiteral("EnableMap"), false))
        fDeskOpened = true;
    FormResize();
}

// Each back-office action calls its hook only when one is bound; an empty hook leaves the key
// without effect.
void TFormMain::ButtonUzaverkaClick() {
    if (fBackOffice.ShowUzaverka)
        fBackOffice.ShowUzaverka();
}

void TFormMain::ButtonInventuraClick() {
    if (fBackOffice.ShowInventura)
        fBackOffice.ShowInventura();
}

void TFormMain::PrintSlipTicket() {
    if (fBackOffice.PrintSlipTicket)
        fBackOffice.PrintSlipTicket();
}

void TFormMain::ShowSpravce() {
    if (fBackOffice.ShowSpravce)
        fBackOffice.ShowSpravce();
}

void TFormMain::CloseBackOffice() {
    if (fBackOffice.CloseAll)
        fBackOffice.CloseAll();
}

void TFormMain::ShowActivity(const QString& aLastActivity, const QString& aInactivity) {
    LabelLastActivity->setText(aLastActivity);
    LabelHowLongInactivity->setText(aInactivity);
}

bool TFormMain::MapMode() const {
    // The setting is read on every call, so a change takes effect at the next layout.
    return GetLocalSeting(QStringLiteral("EnableMap"), false) && !fDeskOpened;
}

int TFormMain::GetButtonHeight() const {
    return KeypadRowHeight(FrameCalculator->height());
}

bool TFormMain::NoteShown() const {
    // The note shows only for a non-empty note, a signed-in user and the bill view, not the map.
    return !fBill.Note().isEmpty() && GetUser().Exists && !MapMode();
}

void TFormMain::FormResize() {
    // View settings are taken after InitView with the current width. Fonts are reapplied only when
    // the view differs from the last applied one.
    InitView(width());
    const TViewSettings& view = ViewSettings();
    const bool viewChanged = fAppliedView != view;
    if (viewChanged)
        ApplyView(view);
    TMainLayoutInput input;
    input.Width = width();
    input.Height = WorkingHeight();
    input.SpaceBetweenSections = view.SpaceBetweenSections;
    input.SpaceBetweenButtons = view.SpaceBetweenButtons;
    input.DisplayIconUser = view.DisplayIconUser;
    input.MapMode = MapMode();
    // The summary and note heights are those of their last refresh; ResizeOrderSummary measures
    // them again afterwards.
    input.SummaryHeight = FrameOrderSummary->height();
    input.NoteHeight = FrameDeskNote->height();
    input.NoteVisible = NoteShown();
    input.Logout = ButtonLogout->geometry();
    input.PayKey = FrameCalculator->ButtonPlatba->geometry();
    ApplyLayout(ComputeMainLayout(input));
    ResizeOrderSummary();
    if (viewChanged) {
        // New button heights and gaps: the grids are laid out again even at the same size.
        fAppliedView = view;
        FrameCategories->RefreshFrame();
        FrameProducts->RefreshFrame();
        FrameOrder->RepaintButtons();
    }
}

void TFormMain::ApplyView(const TViewSettings& aView) {
    QFont font(aView.FontName);
    font.setPointSize(aView.FontSize);
    for (QWidget* control :
         {static_cast<QWidget*>(LabelLogedUser), static_cast<QWidget*>(LabelCategory),
          static_cast<QWidget*>(LabelLastActivity), static_cast<QWidget*>(LabelHowLongInactivity),
          static_cast<QWidget*>(ButtonLogout), static_cast<QWidget*>(ButtonInventura),
          static_cast<QWidget*>(ButtonUzaverka), static_cast<QWidget*>(ButtonShowBar)})
        control->setFont(font);
    QFont title(aView.FontName);
    // The table title keeps 16 bold pixels whatever the view's font size is.
    title.setPixelSize(16);
    title.setBold(true);
    LabelOpenedDeskTitle->setFont(title);
    FrameCalculator->SetFont(aView.FontName, aView.FontSizeCalculator, aView.FontSize);
    FrameOrder->SetFont(aView.FontName, aView.FontSize);
    FrameCategories->SetFont(aView.FontName, aView.FontSize);
    FrameProducts->SetFont(aView.FontName, aView.FontSize);
}

void TFormMain::ResizeOrderSummary() {
    const TViewSettings& view = ViewSettings();
    FrameOrderSummary->SetFont(view.FontName, view.FontSize);
    // Refreshed first, so that the summary is placed with the height it now has.
    FrameOrderSummary->RefreshFrame({FrameOrder->width(), fBill.GetSumDiscountOnProducts(),
                                     fBill.GetSumDiscountOnDesk(), fBill.GetFullPrice()});
    const int summaryHeight = FrameOrderSummary->height();
    // For a keypad 600 high and a summary 100 high, the top is 600 - 100 + 70 = 570.
    const int summaryTop = FrameCalculator->height() - summaryHeight + kSectionsTop;
    FrameOrderSummary->move(FrameOrder->x(), summaryTop);
    // For a working height of 700 and a summary of 100, the bill gets 492 pixels; a shown note 51
    // high takes 51 + 8 more, leaving 433.
    int billHeight = WorkingHeight() - summaryHeight - 108;
    // The note sits 8 pixels above the summary, at the bill's width, overriding the geometry
    // ApplyLayout gave it.
    FrameDeskNote->setGeometry(FrameOrder->x(), summaryTop - FrameDeskNote->height() - 8,
                               FrameOrder->width(), FrameDeskNote->height());
    // A cleared bill has no note, though the panel was not told.
    FrameDeskNote->setVisible(NoteShown());
    if (NoteShown())
        billHeight -= FrameDeskNote->height() + 8;
    FrameOrder->resize(FrameOrder->width(), billHeight);
}

void TFormMain::RefreshFrameNote() {
    // The note's content is set first, so the layout uses the height that this content gives.
    FrameDeskNote->RefreshFrame(fBill.Note());
    FormResize();
}

void TFormMain::ApplyLayout(const TMainLayout& aLayout) {
    const bool signedIn = GetUser().Exists;
    const bool mapMode = MapMode();
    // The user icon shows only when the caption starts more than 10 pixels in, leaving room for
    // the icon.
    Image3->setVisible(signedIn && aLayout.LabelLogedUserLeft > 10);
    // The captions keep their text whole in the font of the view, centred on the header row.
    for (QLabel* label : {LabelLogedUser, LabelCategory})
        label->adjustSize();
    // Centred on the logout button; for top 8, height 54 and a caption 20 high, captionTop = 8 +
    // 17 = 25.
    const int captionTop =
        aLayout.Logout.top() + (aLayout.Logout.height() - LabelLogedUser->height()) / 2;
    LabelLogedUser->move(aLayout.LabelLogedUserLeft, captionTop);
    FrameCalculator->setGeometry(aLayout.Keypad);
    FrameOrder->setGeometry(aLayout.Bill);
    FrameOrderSummary->setGeometry(aLayout.Summary);
    FrameDeskNote->setGeometry(aLayout.Note);
    FrameDeskNote->setVisible(NoteShown());
    FrameCategories->setGeometry(aLayout.Categories);
    FrameProducts->setGeometry(aLayout.Products);
    ButtonLogout->setGeometry(aLayout.Logout);
    ImageCategory->setGeometry(aLayout.ImageCategory);
    LabelCategory->move(aLayout.LabelCategoryLeft, captionTop);
    PanelOpenDeskTitle->setGeometry(aLayout.Title);
    // The name fills the title row whatever its length: a table's name may be a word.
    LabelOpenedDeskTitle->setGeometry(QRect(QPoint(0, 0), aLayout.Title.size()));
    ButtonUzaverka->setGeometry(aLayout.Uzaverka);
    ButtonInventura->setGeometry(aLayout.Inventura);
    PanelMap->setGeometry(aLayout.Map);
    // The map uses the header's font, which ApplyView sets.
    PanelMap->setFont(ButtonLogout->font());
    PanelMap->setVisible(signedIn && mapMode);
    // Signed-in users see these sections only outside map mode; the map and bar key take the
    // opposite case.
    for (QWidget* section :
         {static_cast<QWidget*>(FrameCategories), static_cast<QWidget*>(FrameProducts),
          static_cast<QWidget*>(FrameOrder), static_cast<QWidget*>(FrameOrderSummary),
          static_cast<QWidget*>(ImageCategory), static_cast<QWidget*>(LabelCategory)})
        section->setVisible(signedIn && !mapMode);
    ButtonShowBar->setGeometry(aLayout.Bar);
    ButtonShowBar->setVisible(signedIn && mapMode);
    FrameCalculator->ApplyMapMode(mapMode);
    // Pinned to the bottom edge at full width, keeping the 25-pixel height the bar fixes itself.
    FrameStatus->setGeometry(0, height() - FrameStatus->height(), width(), FrameStatus->height());
}

void TFormMain::changeEvent(QEvent* aEvent) {
    // The lifecycle hears only the change to active, not deactivation.
    if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
        fLifecycle->FormActivate();
    QWidget::changeEvent(aEvent);
}

void TFormMain::resizeEvent(QResizeEvent* aEvent) {
    QWidget::resizeEvent(aEvent);
    FormResize();
}

void TFormMain::closeEvent(QCloseEvent* aEvent) {
    fLifecycle->FormClose();
    // The close is always accepted once the lifecycle has handled it; nothing here can refuse it.
    aEvent->accept();
}
