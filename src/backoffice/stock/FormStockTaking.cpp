/*
 * Runs a stock-taking sheet. FormActivate loads categories and products from the server.
 * RefreshValues lays out a checkable key and a hidden scrolling panel of quantity boxes for each
 * category, and SelectCategory shows one panel at a time. Each edit is stored in fValues at the
 * product's ID, so the text outlives ClearForm and a new load and refills the new boxes. The scale
 * keys fill the box tracked through the boxes' Entered and Left signals; confirming sends fValues
 * with the user's ID, may print a ticket, clears the values and adds a timeline entry.
 */
#include "backoffice/stock/FormStockTaking.h"

#include "api/ClientRequestStocks.h"
#include "backoffice/Timeline.h"
#include "backoffice/stock/StockInput.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "core/ViewSettings.h"
#include "prints/StockTakingTicket.h"
#include "records/DataUser.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace {

// kTitleHeight is both the title panel's height and the band where a press starts a window drag;
// category keys begin at kCategoryTop, just below it.
constexpr int kTitleHeight = 105;
constexpr int kBorder = 8;
constexpr int kCategoryWidth = 130;
constexpr int kCategoryHeight = 41;
constexpr int kCategoryLeft = 14;
constexpr int kCategoryTop = 112;

// std::nearbyint follows the current rounding mode, round half to even by default, so 2.5 gives 2
// and 3.5 gives 4.
int HalfEven(double aValue) {
    return static_cast<int>(std::nearbyint(aValue));
}

QFont Face(int aPixelSize) {
    QFont font(ViewSettings().FontName);
    font.setPixelSize(aPixelSize);
    return font;
}

// These keys get a fixed size; resizeEvent later resizes and places the bottom ones.
TRestActionButton* Key(QWidget* aParent, const QString& aName, const QString& aCaption,
                       const QColor& aColor, QSize aSize) {
    TRestActionButton* key = NewActionKey(aParent, aName, aCaption, aColor, Face(18));
    key->resize(aSize);
    return key;
}

} // namespace

// Widgets are placed by hand with setGeometry rather than with layouts; resizeEvent places the
// border panels and bottom keys, and ClearForm sets the starting size and print check.
TFormStockTaking::TFormStockTaking(TTimeline& aTimeline, std::function<Extended()> aScaleReading,
                                   QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog), fTimeline(aTimeline),
      fScaleReading(std::move(aScaleReading)) {
    setObjectName(QStringLiteral("FormStockTaking"));
    setWindowTitle(QStringLiteral("Inventura"));
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));

    PanelTitle = new QFrame(this);
    PanelTitle->setStyleSheet(Palette::Css(QStringLiteral("background:{manager}")));
    auto* title = new QLabel(QStringLiteral("Inventura"), PanelTitle);
    title->setFont(Face(33));
    title->setGeometry(24, 30, 400, 45);
    ButtonClose = Key(PanelTitle, QStringLiteral("ButtonClose"), QStringLiteral("Zavřít inventuru"),
                      Palette::kManagerClose, {120, 90});
    // Closing without confirming only drops the focus tracking; fValues is kept for the next
    // opening.
    connect(ButtonClose, &QAbstractButton::clicked, this, [this] {
        ResetInputs();
        reject();
    });
    PanelRight = new QFrame(this);
    PanelBottom = new QFrame(this);
    for (QFrame* border : {PanelRight, PanelBottom})
        border->setStyleSheet(Palette::Css(QStringLiteral("background:{manager}")));

    ButtonFromScale = Key(this, QStringLiteral("ButtonFromScale"), QStringLiteral("Z váhy"),
                          Palette::kKey, {160, 60});
    ButtonFromScaleAdd = Key(this, QStringLiteral("ButtonFromScaleAdd"),
                             QStringLiteral("Přičíst z váhy"), Palette::kKey, {160, 60});
    ButtonPrint = Key(this, QStringLiteral("ButtonPrint"), QStringLiteral("Tisknout"),
                      Palette::kManager, {160, 60});
    ButtonPrint->SetDesignCheckbox(true);
    ButtonPrint->SetBackColorChecked(Palette::kManager); // the check mark shows the state
    ButtonCloseOrders = Key(this, QStringLiteral("ButtonCloseOrders"),
                            QStringLiteral("Potvrdit inventuru"), Palette::kConfirm, {220, 60});
    // Touch keys must not take the focus from the box they act on.
    for (TRestActionButton* key : {ButtonFromScale, ButtonFromScaleAdd, ButtonPrint})
        key->setFocusPolicy(Qt::NoFocus);
    connect(ButtonFromScale, &QAbstractButton::clicked, this,
            &TFormStockTaking::ButtonFromScaleClick);
    connect(ButtonFromScaleAdd, &QAbstractButton::clicked, this,
            &TFormStockTaking::ButtonFromScaleAddClick);
    connect(ButtonPrint, &QAbstractButton::clicked, this, &TFormStockTaking::ButtonPrintClick);
    connect(ButtonCloseOrders, &QAbstractButton::clicked, this,
            &TFormStockTaking::ButtonCloseOrdersClick);
    ClearForm();
}

TFormStockTaking::~TFormStockTaking() = default;

// Sizes the window to 80% of the primary screen, so 1920×1080 gives 1536×864. It deletes every
// category key and panel; the panels own the quantity boxes, so fInputs is cleared as well, while
// fValues is kept.
void TFormStockTaking::ClearForm() {
    ResetInputs();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QSize size = screen->size();
        resize(HalfEven(size.width() * 0.8), HalfEven(size.height() * 0.8));
    }
    for (TRestActionButton* button : fCategoryButtons)
        delete button;
    for (QScrollArea* panel : fCategoryPanels)
        delete panel;
    fCategoryButtons.clear();
    fCategoryPanels.clear();
    fInputs.clear();
    fCategories.clear();
    fItems.clear();
    // The ticket is set to print by default after each clear.
    ButtonPrint->SetChecked(true);
    activeInput = nullptr;
    lastInput = nullptr;
    scaleValue = 0;
}

// Confirm and print stay disabled unless a non-empty sheet arrives, so a failed load leaves
// nothing to send or print.
void TFormStockTaking::FormActivate() {
    ButtonCloseOrders->setEnabled(false);
    ButtonPrint->setEnabled(false);
    ResetInputs();
    scaleValue = 0;
    TClientRequestStocks request;
    if (!request.ExecuteStockTaking())
        return;
    // Only an error status shows the server's message here; a request that fails to execute just
    // returns with the keys disabled.
    if (!request.Response.Status) {
        Chyba(request.Response.ErrorMessage);
        return;
    }
    if (!request.Response.Categories || request.Response.Categories->empty()) {
        Chyba(QStringLiteral("Nebyli nalezeny žádné položky inventury"));
        return;
    }
    // A missing product list counts as empty, which gives category keys with empty panels.
    static const TOwningList<TDataStockProduct> kNone;
    RefreshValues(*request.Response.Categories,
                  request.Response.Products ? *request.Response.Products : kNone);
    ButtonCloseOrders->setEnabled(true);
    ButtonPrint->setEnabled(true);
}

void TFormStockTaking::RefreshValues(const TOwningList<TDataStockCategory>& aCategories,
                                     const TOwningList<TDataStockProduct>& aProducts) {
    // Keys are placed 134 pixels apart and wrap when the next one would pass w. With width 800, w
    // is 750 and the keys sit at x 14, 148, 282, 416 and 550; then left becomes 684, 750 < 818,
    // and the next row starts.
    const int w = width() - 50;
    int left = kCategoryLeft;
    int top = kCategoryTop;
    for (const auto& category : aCategories) {
        // Categories are copied because the response belongs to the request local to FormActivate,
        // which is gone once it returns.
        auto copy = std::make_unique<TDataStockCategory>();
        copy->Assign(category.get());
        auto* button = Key(this, QStringLiteral("ButtonCategory") + QString::number(category->ID),
                           category->Name, Palette::kKey, {kCategoryWidth, kCategoryHeight});
        button->setFont(Face(ViewSettings().FontSize));
        button->SetBackColorChecked(Palette::kConfirm);
        button->SetTag(category->ID);
        button->setGeometry(left, top, kCategoryWidth, kCategoryHeight);
        button->show();
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { SelectCategory(button); });
        fCategoryButtons.push_back(button);
        fCategories.push_back(std::move(copy));
        left += kCategoryWidth + 4;
        if (w < kCategoryWidth + left + 4) {
            left = kCategoryLeft;
            top += kCategoryHeight + 4;
        }
    }
    // The last row is the one the last button is in, not an empty one after it.
    const int lastRowTop = fCategoryButtons.empty() ? top : fCategoryButtons.back()->y();
    // Each panel starts 50 pixels below the last key row, and panels are pushed in the order of
    // fCategoryButtons, which SelectCategory matches by index.
    for (const auto& category : fCategories)
        fCategoryPanels.push_back(AddCategoryPanel(*category, aProducts, lastRowTop + 50));
    // The first category is shown at once.
    if (!fCategoryButtons.empty())
        SelectCategory(fCategoryButtons.front());
}

QScrollArea* TFormStockTaking::AddCategoryPanel(const TDataStockCategory& aCategory,
                                                const TOwningList<TDataStockProduct>& aProducts,
                                                int aTop) {
    // A row holds four cells, or five on a large display; with w 750 that is 188 (187.5 rounded to
    // even) or 150 pixels.
    const int w = width() - 50;
    const int cellWidth = HalfEven(ViewSettings().DisplayLarge ? w / 5.0 : w / 4.0);
    auto* panel = new QScrollArea(this);
    EnableTouchScrolling(*panel);
    panel->setObjectName(QStringLiteral("PanelCategory") + QString::number(aCategory.ID));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setStyleSheet(Palette::Css(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                                     "{background:{window}}")));
    // The panel fills the height left above the bottom keys; with height 864 and aTop 162 it is
    // 864 − 112 − 142 = 610 pixels tall.
    panel->setGeometry(kCategoryLeft, aTop, width() - 30, height() - (aTop - 50) - 142);
    // The canvas has no parent until setWidget gives it to the panel, which then deletes it with
    // the panel.
    auto* canvas = new QWidget;
    int x = 1;
    int y = 0;
    int bottom = 0;
    // Only this category's products are placed; each is copied into fItems so Product and the
    // ticket can still use it after the response is gone.
    for (const auto& product : aProducts) {
        if (product->CategoryID != aCategory.ID)
            continue;
        auto copy = std::make_unique<TDataStockProduct>();
        copy->Assign(product.get());
        fItems.push_back(std::move(copy));
        TStockInput* input = AddProduct(canvas, *product, x, y, cellWidth);
        // bottom follows the lowest box edge so the canvas can be sized for scrolling.
        bottom = std::max(bottom, input->parentWidget()->geometry().bottom() + 1);
        x += cellWidth;
        // Wraps when the next cell would come within 30 pixels of w. With w 750 and cells of 188,
        // x runs 1, 189, 377, 565, then 753 gives 750 < 783, so four per row, each 77 pixels below
        // the last.
        if (w < x + 30) {
            y += 77;
            x = 1;
        }
    }
    // The canvas is 20 pixels narrower than the panel, which leaves room for the vertical scroll
    // bar, and exactly as tall as its content.
    canvas->resize(panel->width() - 20, bottom);
    panel->setWidget(canvas);
    // Panels stay hidden until SelectCategory shows one.
    panel->hide();
    return panel;
}

TStockInput* TFormStockTaking::AddProduct(QWidget* aPanel, const TDataStockProduct& aProduct,
                                          int aX, int aY, int aCellWidth) {
    const TViewSettings& view = ViewSettings();
    auto* label = new QLabel(aProduct.Name.str() + QStringLiteral(" :"), aPanel);
    label->setFont(Face(view.FontSize));
    label->setStyleSheet(QStringLiteral("color:white"));
    label->setGeometry(aX, aY, aCellWidth - 8, label->sizeHint().height());

    auto* box = new QFrame(aPanel);
    box->setObjectName(QStringLiteral("PanelInput") + QString::number(aProduct.ID));
    // The box sits 4 pixels under its label and is 50 pixels narrower than the cell; the 40-pixel
    // units label fills most of that gap to its right.
    box->setGeometry(aX, label->geometry().bottom() + 1 + 4, aCellWidth - 50, 50);
    box->setStyleSheet(Palette::Css(QStringLiteral("QFrame{background:{field}}")));
    auto* input = new TStockInput(aProduct.ID, box);
    input->setObjectName(QStringLiteral("Input") + QString::number(aProduct.ID));
    input->setGeometry(8, 12, box->width() - 16, 27);
    input->setFont(Face(view.FontSizeLarge));
    input->setStyleSheet(Palette::Css(QStringLiteral("background:{field}; color:black")));

    auto* units = new QLabel(aProduct.Units.str(), aPanel);
    units->setObjectName(QStringLiteral("PanelUnits") + QString::number(aProduct.ID));
    units->setAlignment(Qt::AlignCenter);
    units->setFont(Face(view.FontSize));
    units->setStyleSheet(Palette::Css(QStringLiteral("background:{key}; color:white")));
    units->setGeometry(box->geometry().right() + 1, box->y(), 40, 50);

    try {
        const int id = aProduct.ID;
        // A value kept from before, such as one typed before closing, is restored only when it
        // parses as a number; it is set before textChanged is connected, so it is not stored
        // again.
        if (id >= 0 && id < fValues.size() && GetStrIsFloat(fValues[id]))
            input->setText(fValues[id]);
    } catch (const std::exception& error) {
        SaveErrorLog(QStringLiteral("Chyba v detekci hodnot položek inventury: ") +
                     QString::fromUtf8(error.what()));
    }
    // Every edit, including text set by the scale keys, is written to fValues at the product's ID.
    connect(input, &QLineEdit::textChanged, this,
            [this, input](const QString& aText) { StoreValue(input->ProductID(), aText); });
    connect(input, &TStockInput::Entered, this, &TFormStockTaking::Entered);
    connect(input, &TStockInput::Left, this, &TFormStockTaking::Left);
    fInputs.push_back(input);
    return input;
}

void TFormStockTaking::SelectCategory(TRestActionButton* aButton) {
    ResetInputs();
    for (size_t i = 0; i < fCategoryButtons.size(); ++i) {
        const bool chosen = fCategoryButtons[i] == aButton;
        fCategoryButtons[i]->SetChecked(chosen);
        fCategoryPanels[i]->setVisible(chosen);
    }
}

// Finds the box by a linear search over fInputs, so only boxes built since the last ClearForm are
// found.
TStockInput* TFormStockTaking::Input(int aProductID) const {
    for (TStockInput* input : fInputs)
        if (input->ProductID() == aProductID)
            return input;
    return nullptr;
}

void TFormStockTaking::ResetInputs() {
    // Dropping focus makes the box emit Left, which sets lastInput; both pointers are cleared
    // after that, so no box stays the scale target.
    if (activeInput)
        activeInput->clearFocus();
    activeInput = nullptr;
    lastInput = nullptr;
}

// The focused box becomes the target and is highlighted white; lastInput is cleared so the focused
// box takes priority.
void TFormStockTaking::Entered(TStockInput* aInput) {
    activeInput = aInput;
    lastInput = nullptr;
    aInput->setStyleSheet(QStringLiteral("background:white; color:black"));
    aInput->parentWidget()->setStyleSheet(QStringLiteral("QFrame{background:white}"));
}

// lastInput keeps the box that lost focus, so a scale key pressed after focus moved elsewhere
// still fills it.
void TFormStockTaking::Left(TStockInput* aInput) {
    ButtonFromScale->SetChecked(false);
    lastInput = aInput;
    aInput->setStyleSheet(Palette::Css(QStringLiteral("background:{field}; color:black")));
    aInput->parentWidget()->setStyleSheet(
        Palette::Css(QStringLiteral("QFrame{background:{field}}")));
    activeInput = nullptr;
}

// fValues is indexed by product ID and padded with empty strings as needed; ID 5 on an empty list
// adds six entries, 0 to 5. Negative IDs are ignored.
void TFormStockTaking::StoreValue(int aProductID, const QString& aText) {
    if (aProductID < 0)
        return;
    while (fValues.size() <= aProductID)
        fValues.append(QString());
    fValues[aProductID] = aText;
}

const TDataStockProduct* TFormStockTaking::Product(int aProductID) const {
    for (const auto& item : fItems)
        if (item->ID == aProductID)
            return item.get();
    return nullptr;
}

// Without a scale function the reading is 0; a product with recalculation enabled converts the
// weight through GetEffectiveValue.
Extended TFormStockTaking::Reading(const TStockInput& aInput) const {
    Extended reading = fScaleReading ? fScaleReading() : 0;
    const TDataStockProduct* product = Product(aInput.ProductID());
    if (product && product->TakingRecalcEnabled)
        reading = product->GetEffectiveValue(reading);
    return reading;
}

TStockInput* TFormStockTaking::Target() const {
    // A key that took no focus leaves the box the user is in as the one to fill.
    return lastInput ? lastInput : activeInput;
}

void TFormStockTaking::ButtonFromScaleClick() {
    TStockInput* input = Target();
    if (!input)
        return;
    // Replaces the box's text with the reading and gives the box focus back. lastInput is cleared
    // here as well because a box that already had focus emits no Entered.
    scaleValue = Reading(*input);
    input->setText(FloatToStr(scaleValue));
    input->setFocus();
    lastInput = nullptr;
}

void TFormStockTaking::ButtonFromScaleAddClick() {
    TStockInput* input = Target();
    if (!input)
        return;
    scaleValue = Reading(*input);
    Extended current = 0;
    // Adds the reading to the current number; empty or unparsable text counts as 0, so the result
    // is then just the reading. Focus is not moved.
    if (!input->text().isEmpty() && !TryStrToFloat(input->text(), current))
        current = 0;
    input->setText(FloatToStr(current + scaleValue));
}

void TFormStockTaking::ButtonPrintClick() {
    // Focus tracking is dropped first, so toggling the print setting does not leave a box as the
    // scale target.
    ResetInputs();
    ButtonPrint->SetChecked(!ButtonPrint->Checked());
}

void TFormStockTaking::ButtonCloseOrdersClick() {
    ResetInputs();
    TClientRequestStocks request;
    // Sends the stored text of every product by ID; fValues is cleared only after a successful
    // send and after the ticket has read it.
    if (!request.ExecuteSend(GetUser().ID, fValues))
        return; // not sent: the window stays open with the values
    if (!request.Response.Status) {
        Chyba(QStringLiteral("Inventuru se nepodařilo odeslat"));
        return;
    }
    if (ButtonPrint->Checked()) {
        // A failed print is logged by the module; the counts are already sent.
        TDataModuleStockTakingTicket& ticket = GetDataModuleStockTakingTicket();
        ticket.SetValues(fCategories, fItems, fValues);
        ticket.Print();
    }
    fValues.clear();
    fTimeline.Add(QStringLiteral("Vytvořená inventura"));
    accept();
}

void TFormStockTaking::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    const int w = width();
    const int h = height();
    PanelTitle->setGeometry(0, 0, w, kTitleHeight);
    PanelRight->setGeometry(w - kBorder, kTitleHeight, kBorder, h - kTitleHeight);
    PanelBottom->setGeometry(0, h - kBorder, w, kBorder);
    ButtonClose->move(w - ButtonClose->width() - 8, 8);
    const int bottom = h - 8 - kBorder;
    ButtonCloseOrders->move(w - 8 - kBorder - ButtonCloseOrders->width(),
                            bottom - ButtonCloseOrders->height());
    // The three keys left of the confirmation share what room there is, up to 160 each.
    const int room = ButtonCloseOrders->x() - 16 - 3 * 8;
    // The confirm key is placed first and the other three are sized from what remains. With width
    // 1536 it sits at x 1300, room is 1300 − 16 − 24 = 1260, and 420 is clamped to 160.
    const int keyWidth = std::clamp(room / 3, 60, 160);
    for (TRestActionButton* key : {ButtonFromScale, ButtonFromScaleAdd, ButtonPrint})
        key->resize(keyWidth, ButtonCloseOrders->height());
    ButtonFromScale->move(16, ButtonCloseOrders->y());
    ButtonFromScaleAdd->move(ButtonFromScale->geometry().right() + 1 + 8, ButtonCloseOrders->y());
    ButtonPrint->move(ButtonCloseOrders->x() - 8 - ButtonPrint->width(), ButtonCloseOrders->y());
}

void TFormStockTaking::mousePressEvent(QMouseEvent* aEvent) {
    // The press point in window coordinates is the drag anchor; a press below the title band makes
    // later moves do nothing.
    fDragStart = aEvent->position().toPoint();
    QDialog::mousePressEvent(aEvent);
}

// The anchor stays valid while dragging because position() is measured from the window, which
// moves along with the pointer.
void TFormStockTaking::mouseMoveEvent(QMouseEvent* aEvent) {
    // Dragging the title panel moves the window.
    if ((aEvent->buttons() & Qt::LeftButton) && fDragStart.y() < kTitleHeight)
        move(pos() + aEvent->position().toPoint() - fDragStart);
    QDialog::mouseMoveEvent(aEvent);
}
