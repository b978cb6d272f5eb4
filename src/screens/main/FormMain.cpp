/*
 * Builds the terminal's main window in code, connects its parts and keeps their layout in step
 * with the window size, the sign-in state and whether a table is open. Every widget is created as
 * a child of the window and placed at a provisional spot; FormResize later gathers the current
 * sizes, lets ComputeMainLayout work out the rectangles and hands them to ApplyLayout. Record
 * hooks registered in the constructor let data changes refresh the user label and the catalogue,
 * and the destructor removes them again. TMainLifecycle receives the window and its services and
 * runs the start, activation, logout and close steps, while TDeskOperations handles the open table
 * through callbacks back into this window.
 */
#include "screens/main/FormMain.h"

#include "core/LocalSettings.h"
#include "records/DataUser.h"
#include "records/RecordHooks.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameCategories.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/main/DeskOperations.h"
#include "screens/main/MainLifecycle.h"
#include "screens/main/MainShortcutFilter.h"
#include "screens/main/MainTableActions.h"
#include "screens/order/FrameOrder.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

namespace {

// Set by the constructor and cleared only by the destructor of the window it points to, so
// GetFormMain returns null before construction and after destruction.
TFormMain* gFormMain = nullptr;

// The new widget is parented to aParent, so Qt deletes it with that parent; the object name lets
// style sheets and child lookups address it.
template <typename T> T* Named(QWidget* aParent, const QString& aName) {
    auto* widget = new T(aParent);
    widget->setObjectName(aName);
    return widget;
}

// Every header button starts at y 8 with a height of 54 and x 0; ApplyLayout later moves the ones
// that the layout covers.
TRestActionButton* HeaderButton(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QColor& aColor, int aWidth) {
    auto* button = Named<TRestActionButton>(aParent, aName);
    button->setText(aCaption);
    button->SetBackColor(aColor);
    button->SetFontColor(Qt::white);
    button->setGeometry(0, 8, aWidth, 54);
    return button;
}

} // namespace

TFormMain* GetFormMain() {
    return gFormMain;
}

// The order matters: the header and sections must exist before the record hooks, because the hook
// lambdas touch LabelLogedUser and ButtonLogout. The lifecycle must exist before the logout button
// is connected to it, and StartApplication runs last, once everything is wired.
TFormMain::TFormMain(TMainServices aServices, QWidget* aParent) : QWidget(aParent) {
    gFormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Tavernica Bar"));
    setStyleSheet(QStringLiteral("TFormMain{background:#131313} QLabel{color:white}"));
    setAttribute(Qt::WA_StyledBackground);
    CreateHeader();
    CreateSections();
    // The lambdas capture this, so the destructor resets all three hooks to empty functions before
    // the window goes away.
    RecordHooks::SetLogedUserRefresh([this](const RecordHooks::TLogedUserView& aView) {
        LabelLogedUser->setText(aView.Label);
        ButtonLogout->setVisible(aView.LogoutVisible);
    });
    RecordHooks::SetCategoriesRefresh([this] { RefreshCategories(); });
    RecordHooks::SetProductsRefresh([this] { RefreshProducts(); });
    // The lifecycle gets the services by move; aServices must not be used after this line.
    fLifecycle = new TMainLifecycle(*this, std::move(aServices));
    new TMainShortcutFilter(*this);
    connect(ButtonLogout, &QAbstractButton::clicked, fLifecycle, &TMainLifecycle::Logout);
    StartApplication();
}

// Clearing the hooks first stops record code from calling into a window that is being destroyed.
TFormMain::~TFormMain() {
    RecordHooks::SetLogedUserRefresh({});
    RecordHooks::SetCategoriesRefresh({});
    RecordHooks::SetProductsRefresh({});
    if (gFormMain == this)
        gFormMain = nullptr;
}

// Only Image3 and the header buttons get a geometry here; the label positions and the rectangles
// of the other sections come from ApplyLayout.
void TFormMain::CreateHeader() {
    Image3 = Named<QLabel>(this, QStringLiteral("Image3"));
    Image3->setGeometry(8, 8, 54, 54);
    LabelLogedUser = Named<QLabel>(this, QStringLiteral("LabelLogedUser"));
    LabelLogedUser->setText(QStringLiteral("Přihlášený uživatel"));
    ButtonLogout = HeaderButton(this, QStringLiteral("ButtonLogout"), QStringLiteral("Odhlásit"),
                                QColor(0x5B, 0x3A, 0xB6), 105);
    ImageCategory = Named<QLabel>(this, QStringLiteral("ImageCategory"));
    LabelCategory = Named<QLabel>(this, QStringLiteral("LabelCategory"));
    LabelCategory->setText(QStringLiteral("Kategorie"));
    ButtonInventura = HeaderButton(this, QStringLiteral("ButtonInventura"),
                                   QStringLiteral("Inventura"), QColor(0xA4, 0x00, 0xAA), 145);
    ButtonUzaverka = HeaderButton(this, QStringLiteral("ButtonUzaverka"),
                                  QStringLiteral("Uzávěrka"), QColor(0xA4, 0x00, 0xAA), 145);
    ButtonShowBar = HeaderButton(this, QStringLiteral("ButtonShowBar"), QStringLiteral("Bar"),
                                 QColor(0xA4, 0x00, 0xAA), 145);
    PanelOpenDeskTitle = Named<QFrame>(this, QStringLiteral("PanelOpenDeskTitle"));
    LabelOpenedDeskTitle =
        Named<QLabel>(PanelOpenDeskTitle, QStringLiteral("LabelOpenedDeskTitle"));
    Image2 = Named<QLabel>(PanelOpenDeskTitle, QStringLiteral("Image2"));
    LabelLastActivity = Named<QLabel>(this, QStringLiteral("LabelLastActivity"));
    // The two activity labels stay hidden; ShowActivity only changes their text.
    LabelLastActivity->hide();
    LabelHowLongInactivity = Named<QLabel>(this, QStringLiteral("LabelHowLongInactivity"));
    LabelHowLongInactivity->hide();
}

// Wires the catalogue and the keypad together. Categories drive the products frame. The products
// frame asks the keypad for its halfs state whenever it needs it, and the keypad's HalfsChanged
// signal repaints the product buttons. FrameOrder must exist before the desk operations, which
// keep a reference to it.
void TFormMain::CreateSections() {
    FrameCategories = Named<TFrameCategories>(this, QStringLiteral("FrameCategories"));
    FrameProducts = Named<TFrameProducts>(this, QStringLiteral("FrameProducts"));
    FrameCalculator = Named<TFrameCalculator>(this, QStringLiteral("FrameCalculator"));
    FrameCategories->SetProductsFrame(FrameProducts);
    FrameProducts->SetHalfsSource([this] { return FrameCalculator->Halfs(); });
    connect(FrameProducts, &TFrameProducts::CategoryShown, LabelCategory, &QLabel::setText);
    connect(FrameProducts, &TFrameProducts::ProductSelected, FrameCalculator,
            &TFrameCalculator::SetProduct);
    connect(FrameCalculator, &TFrameCalculator::HalfsChanged, FrameProducts,
            &TFrameProducts::RepaintButtons);
    FrameOrder = Named<TFrameOrder>(this, QStringLiteral("FrameOrder"));
    TDeskHooks hooks;
    hooks.Timeline = &fTimeline;
    hooks.ShowDeskName = [this](const QString& aName) { LabelOpenedDeskTitle->setText(aName); };
    // Clearing fDeskOpened and then running the layout lets MapMode turn true again, so the map
    // panel can come back as soon as the bill leaves its table.
    hooks.DeskLeft = [this] {
        fDeskOpened = false;
        FormResize();
    };
    hooks.DeskShown = [this] { FrameCalculator->ClearProduct(); };
    // The hooks are moved into the desk operations, which become their only holder.
    fDesk = std::make_unique<TDeskOperations>(*FrameOrder, std::move(hooks));
    FrameCalculator->SetFrameOrder(FrameOrder);
    FrameCalculator->SetActions(MainTableActions(*this));
    connect(FrameOrder, &TFrameOrder::LineClicked, FrameCalculator,
            &TFrameCalculator::OrderLineClicked);
    FrameOrderSummary = Named<QFrame>(this, QStringLiteral("FrameOrderSummary"));
    // Only the height is used: FormResize reads it as SummaryHeight, and the layout decides the
    // width.
    FrameOrderSummary->resize(0, 120);
    FrameNote = Named<QFrame>(this, QStringLiteral("FrameNote"));
    // Hidden at start; FormResize passes both its height and whether it is visible to the layout,
    // so showing it later takes effect on the next resize.
    FrameNote->hide();
    // The table map is not part of this terminal yet: map mode shows an empty panel.
    PanelMap = Named<QFrame>(this, QStringLiteral("PanelMap"));
    PanelMap->hide();
    FrameStatus = Named<QLabel>(this, QStringLiteral("FrameStatus"));
}

// Takes ownership; any scale object held before is destroyed here.
void TFormMain::SetDymoScale(std::unique_ptr<QObject> aScale) {
    fDymoScale = std::move(aScale);
}

// Both refresh-flag accessors forward to the lifecycle, which is where the flag lives.
bool TFormMain::RefreshPending() const {
    return fLifecycle->RefreshPending();
}
void TFormMain::SetRefreshPending(bool aValue) {
    fLifecycle->SetRefreshPending(aValue);
}

void TFormMain::StartApplication() {
    fLifecycle->StartApplication();
}

// Called by lifecycle steps; it only resets the fields, and the layout shows the change on the
// next FormResize.
void TFormMain::ResetDeskState() {
    fDeskOpened = false;
    fSelectedRoom = 0;
    fPanelMapOthersScroll = 0;
}

// Shows every listed section when a user exists and hides it otherwise. The following FormResize
// then applies map mode on top: categories, products, bill, summary and the category image and
// label stay visible only outside map mode, and the bar button and map panel are shown only inside
// it.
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
    FormResize();
}

void TFormMain::SetStatusBar(const QString& aValue) {
    FrameStatus->setText(aValue);
}
QString TFormMain::StatusText() const {
    return FrameStatus->text();
}
void TFormMain::ClearStatus() {
    FrameStatus->clear();
}

void TFormMain::RefreshCategories() {
    FrameCategories->RefreshCategories();
}

void TFormMain::RefreshProducts() {
    FrameProducts->RefreshProducts();
}

// Disables the keypad, and PrepareWorkingScreens enables it again; the catalogue frames are
// emptied but kept.
void TFormMain::ClearScreens() {
    LabelCategory->clear();
    FrameCategories->ClearFrame();
    FrameProducts->ClearFrame();
    FrameCalculator->setEnabled(false);
}

// Enables the keypad first, then reloads the categories, then reapplies access, which also runs
// the layout.
void TFormMain::PrepareWorkingScreens() {
    FrameCalculator->setEnabled(true);
    RefreshCategories();
    RefreshAccess();
}

void TFormMain::ClearProductCategory() {
    FrameProducts->ClearFrame();
}

bool TFormMain::BillChanged() const {
    return FrameOrder->GetItems().Changed();
}

// Passes false as aSetStartup to CloseDesk.
void TFormMain::CloseOpenDesk() {
    fDesk->CloseDesk(false);
}
void TFormMain::RefreshMap() {}

void TFormMain::ShowActivity(const QString& aLastActivity, const QString& aInactivity) {
    LabelLastActivity->setText(aLastActivity);
    LabelHowLongInactivity->setText(aInactivity);
}

// True only when the local setting EnableMap is on and no table is open. For example, with
// EnableMap set and fDeskOpened false this gives true, and once a table opens it gives false, even
// though the setting has not changed.
bool TFormMain::MapMode() const {
    return GetLocalSeting(QStringLiteral("EnableMap"), false) && !fDeskOpened;
}

// Collects everything the layout depends on. For example, a window 1024 px wide leaves
// DisplayIconUser false, while one 1100 px or wider sets it. The pay key's current geometry is
// read from the keypad so the layout can line other parts up with it.
void TFormMain::FormResize() {
    TMainLayoutInput input;
    input.Width = width();
    input.Height = height();
    input.MapMode = MapMode();
    input.SummaryHeight = FrameOrderSummary->height();
    input.NoteHeight = FrameNote->height();
    input.NoteVisible = FrameNote->isVisible();
    input.Logout = ButtonLogout->geometry();
    input.DisplayIconUser = width() >= 1100;
    input.PayKey = FrameCalculator->ButtonPlatba->geometry();
    ApplyLayout(ComputeMainLayout(input));
}

// Image3 is shown only when the signed-in layout moves the user label more than 10 px in from the
// left, which leaves room for the icon. MapMode is read again here rather than taken from aLayout.
void TFormMain::ApplyLayout(const TMainLayout& aLayout) {
    const bool signedIn = GetUser().Exists;
    const bool mapMode = MapMode();
    Image3->setVisible(signedIn && aLayout.LabelLogedUserLeft > 10);
    LabelLogedUser->move(aLayout.LabelLogedUserLeft, LabelLogedUser->y());
    FrameCalculator->setGeometry(aLayout.Keypad);
    FrameOrder->setGeometry(aLayout.Bill);
    FrameOrderSummary->setGeometry(aLayout.Summary);
    FrameNote->setGeometry(aLayout.Note);
    FrameCategories->setGeometry(aLayout.Categories);
    FrameProducts->setGeometry(aLayout.Products);
    ButtonLogout->setGeometry(aLayout.Logout);
    ImageCategory->setGeometry(aLayout.ImageCategory);
    LabelCategory->move(aLayout.LabelCategoryLeft, LabelCategory->y());
    PanelOpenDeskTitle->setGeometry(aLayout.Title);
    ButtonUzaverka->setGeometry(aLayout.Uzaverka);
    ButtonInventura->setGeometry(aLayout.Inventura);
    PanelMap->setGeometry(aLayout.Map);
    // Map mode swaps the catalogue and bill sections for the map panel and the bar button; a user
    // who is not signed in sees neither group.
    PanelMap->setVisible(signedIn && mapMode);
    for (QWidget* section :
         {static_cast<QWidget*>(FrameCategories), static_cast<QWidget*>(FrameProducts),
          static_cast<QWidget*>(FrameOrder), static_cast<QWidget*>(FrameOrderSummary),
          static_cast<QWidget*>(ImageCategory), static_cast<QWidget*>(LabelCategory)})
        section->setVisible(signedIn && !mapMode);
    ButtonShowBar->setGeometry(aLayout.Bar);
    ButtonShowBar->setVisible(signedIn && mapMode);
    FrameCalculator->ApplyMapMode(mapMode);
    // The status bar is always the bottom 22 px across the full width, outside the computed
    // layout.
    FrameStatus->setGeometry(0, height() - 22, width(), 22);
}

// ActivationChange also arrives when the window loses focus; the isActiveWindow test limits
// FormActivate to the moment the window becomes active.
void TFormMain::changeEvent(QEvent* aEvent) {
    if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
        fLifecycle->FormActivate();
    QWidget::changeEvent(aEvent);
}

void TFormMain::resizeEvent(QResizeEvent* aEvent) {
    // The base handler runs first, so width() and height() already hold the new size when the
    // layout reads them.
    QWidget::resizeEvent(aEvent);
    FormResize();
}

// The lifecycle's close step runs and the event is then always accepted, so the close cannot be
// cancelled here.
void TFormMain::closeEvent(QCloseEvent* aEvent) {
    fLifecycle->FormClose();
    aEvent->accept();
}
