/*
 * Shows a TBill as a vertically scrolling column of line buttons on a canvas and refreshes it
 * whenever the bill emits ContentChanged. Refresh matches buttons to lines by key: buttons of
 * lines that left are hidden and deleted later, new lines get buttons (plus move keys in the
 * transfer modes), and kept lines are updated in place. TOrderButtonsLayout then positions
 * everything. The checks live on the buttons; the select-one and disable-checking flags decide how
 * a tap clears other checks, and CheckedChanged and LineClicked report the result.
 */
#include "screens/order/FrameOrder.h"

#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "orders/bill/BillProduct.h"
#include "screens/ColorText.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/OrderButtonsLayout.h"

#include <QFrame>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <set>

namespace {

const QColor DividerColor{0x80, 0x80, 0x80};
const QColor MoveOneColor = Palette::kAltKey;
const QColor MoveAllColor = Palette::kAction;
// Add asks the waiter to confirm an addition whose catalogue value reaches this amount.
constexpr Extended kLargeAdd = 10000;

// Line and move buttons take the frame's font family and size, but never its bold, italic or
// underline.
void UseBillFont(QWidget& aButton, const QFont& aFont) {
    QFont font = aFont;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    aButton.setFont(font);
}

} // namespace

TFrameOrder::TFrameOrder(QWidget* aParent) : QScrollArea(aParent), fCanvas(new QWidget) {
    EnableTouchScrolling(*this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With widgetResizable off, the canvas keeps the size SetCanvasSize gives it. With horizontal
    // scrolling off, the layout has to fit the frame's width.
    setWidgetResizable(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    setPalette(palette);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    fCanvas->setAutoFillBackground(true);
    setWidget(fCanvas);
    resize(425, 529);
    QFont font(QStringLiteral("Dosis-Medium"));
    font.setPixelSize(11);
    QWidget::setFont(font);
}

TFrameOrder::~TFrameOrder() = default;

void TFrameOrder::SetBill(TBill* aBill) {
    // Drops the old bill's connections, so its later ContentChanged no longer refreshes this
    // frame.
    if (fBill)
        disconnect(fBill, nullptr, this, nullptr);
    fBill = aBill;
    // Every button is dropped on each SetBill, even for the same bill. Refresh then builds them
    // afresh, so no checks carry over, and checking is enabled again.
    for (TLineButtons& buttons : fButtons)
        RemoveButtons(buttons);
    fButtons.clear();
    fDisableChecking = false;
    if (aBill)
        connect(aBill, &TBill::ContentChanged, this, &TFrameOrder::Refresh);
    Refresh();
}

bool TFrameOrder::Add(int aProductID, Extended aCount, bool aIsHalf) {
    if (!fBill)
        return false;
    TDataProduct product;
    // The product is looked up by its id and then by the negated id, since lines with negative
    // product ids are halves. When neither is found, no value check is made.
    if (FindBillProduct(aProductID, product) || FindBillProduct(-aProductID, product)) {
        // The count is rounded to three decimals and multiplied by the full eat-in price. For
        // example, 0.3333 × 120 becomes 0.333 × 120 = 39.96, and 50 × 250 = 12 500 reaches
        // kLargeAdd and needs a Yes.
        const Extended value = RoundToEven(aCount * 1000) / 1000 * product.GetPrice(false, false);
        if (value >= kLargeAdd &&
            MessageBox::Confirm(this,
                                QStringLiteral("Přidáváte za hodnotu ") + DisplayPrice(value) +
                                    QStringLiteral(". Opravdu chcete přidat takové množství?"),
                                QMessageBox::Yes | QMessageBox::Abort) != QMessageBox::Yes)
            return false;
    }
    return fBill->AddProduct(aProductID, aCount, aIsHalf, fSelectOne ? GetSelectedKey() : 0);
}

void TFrameOrder::RemoveSelectedProduct(Extended aCount) {
    const int key = GetSelectedKey();
    // Nothing happens without a checked line (key 0), outside select-one mode, or for a count of
    // zero or less.
    if (fBill && key != 0 && aCount > 0)
        fBill->RemoveNew(key, aCount);
}

void TFrameOrder::Refresh() {
    std::set<int> keys;
    if (fBill)
        for (const auto& line : fBill->Lines())
            keys.insert(line->Key);
    // This is computed before any buttons go. A checked button whose line has left the bill means
    // the check vanishes, so CheckedChanged is due at the end.
    const bool checkLost = std::any_of(fButtons.begin(), fButtons.end(), [&](const auto& b) {
        return !keys.count(b.Key) && b.Item->Checked();
    });
    for (TLineButtons& buttons : fButtons)
        if (!keys.count(buttons.Key))
            RemoveButtons(buttons);
    // RemoveButtons nulls Item, which marks the entries to erase here.
    std::erase_if(fButtons, [](const TLineButtons& buttons) { return buttons.Item == nullptr; });
    if (fBill) {
        // The newest line is first: buttons are made oldest first, as the lines came.
        for (auto line = fBill->Lines().rbegin(); line != fBill->Lines().rend(); ++line) {
            // Reusing a line's existing buttons keeps their check state across refreshes.
            const auto made = std::find_if(fButtons.begin(), fButtons.end(),
                                           [&](const auto& b) { return b.Key == (*line)->Key; });
            if (made == fButtons.end())
                fButtons.push_back(MakeButtons(**line));
            else
                ShowLine(*made, **line);
        }
    }
    RepaintButtons();
    emit SummaryChanged();
    const QString note = fBill ? fBill->Note() : QString();
    // NoteChanged fires only when the note differs from the last one seen, while SummaryChanged
    // fires on every refresh.
    if (note != fNote) {
        fNote = note;
        emit NoteChanged();
    }
    if (checkLost)
        emit CheckedChanged();
    // LineClicked is emitted on every refresh, so the keypad follows a checked line that became
    // sent or left the bill.
    TellCheckedLine();
}

void TFrameOrder::ShowLine(const TLineButtons& aButtons, TBillLine& aLine) const {
    TRestOrderItemButton& button = *aButtons.Item;
    button.SetItemsCount(aLine.Count);
    const Extended countNew = aLine.CountNew();
    button.SetAddingCountInfo(countNew != 0 ? QStringLiteral(" (") + FloatToStr(countNew) +
                                                  QStringLiteral(" nové)")
                                            : QString());
    button.SetDiscountInfo(aLine.GetDiscountInfo());
    button.SetDiscount(aLine.RealDiscount);
    // The button holds its own copy of the line, refreshed here with the exact price.
    CopyOrderLine(button.OrderItem(), aLine);
    if (button.Price() != aLine.Price)
        button.SetPrice(aLine.Price);
    if (button.Note() != aLine.Note.str())
        button.SetNote(aLine.Note);
    button.SetTag(aLine.GetButtonIdentificator());
    // A negative product id marks a half portion, which gets the "1/2 - " prefix.
    button.setText(aLine.IDProduct < 0 ? QStringLiteral("1/2 - ") + aLine.Name.str()
                                       : aLine.Name.str());
    button.SetBackColor(RGBTextColor(aLine.GetCategoryColor(), button.BackColor()));
}

TFrameOrder::TLineButtons TFrameOrder::MakeButtons(TBillLine& aLine) {
    const int height = ViewSettings().ButtonHeight;
    const int space = ViewSettings().SpaceBetweenButtons;
    TLineButtons buttons;
    buttons.Key = aLine.Key;
    auto* button = new TRestOrderItemButton(fCanvas);
    buttons.Item = button;
    // A tap both applies the selection rules and reports the checked line to the keypad.
    connect(button, &QAbstractButton::clicked, this, [this, button] { SelectItem(button); });
    connect(button, &TBaseRestButton::ButtonClicked, this, &TFrameOrder::TellCheckedLine);
    button->setGeometry(0, 0, GetWorkWidth(), height);
    button->SetDisableChecking(fDisableChecking);
    // In transfer-to-left mode the two move keys sit on the left, so the line button starts two
    // key widths plus two gaps in. For example, a height of 40 and spacing of 4 give x = 88.
    if (fFrameMode == TFrameOrderMode::fmTransferToLeft) {
        button->SetBackColorPosition(bcpRight);
        button->move(2 * (height + space), 0);
    }
    UseBillFont(*button, font());
    button->SetFontColor(Qt::white);
    ShowLine(buttons, aLine);
    button->show();
    if (fFrameMode == TFrameOrderMode::fmTransferToRight) {
        // Only the two transfer modes get move keys; in other modes MoveOne and MoveAll stay null.
        buttons.MoveOne = MakeMoveButton(aLine.Key, false, 0, 0, height);
        buttons.MoveAll = MakeMoveButton(aLine.Key, true, 0, 0, height);
    } else if (fFrameMode == TFrameOrderMode::fmTransferToLeft) {
        buttons.MoveAll = MakeMoveButton(aLine.Key, true, 0, 0, height);
        buttons.MoveOne = MakeMoveButton(aLine.Key, false, height + space, 0, height);
    }
    return buttons;
}

TRestActionButton* TFrameOrder::MakeMoveButton(int aKey, bool aAll, int aLeft, int aTop,
                                               int aSize) {
    const bool toRight = fFrameMode == TFrameOrderMode::fmTransferToRight;
    auto* button = new TRestActionButton(fCanvas);
    button->setGeometry(aLeft, aTop, aSize, aSize);
    button->setText(aAll ? (toRight ? QStringLiteral(">>") : QStringLiteral("<<"))
                         : (toRight ? QStringLiteral(">") : QStringLiteral("<")));
    button->SetBackColor(aAll ? MoveAllColor : MoveOneColor);
    UseBillFont(*button, font());
    button->SetFontColor(Qt::white);
    button->setCursor(Qt::PointingHandCursor);
    // The key is captured rather than the line, so the signal names the line the same way the bill
    // does.
    connect(button, &QAbstractButton::clicked, this, [this, aKey, aAll] {
        if (aAll)
            emit MoveAllClicked(aKey);
        else
            emit MoveOneClicked(aKey);
    });
    button->show();
    return button;
}

// A move key may be the sender of the click that removes its line: buttons go once
// control is back in the event loop.
void TFrameOrder::RemoveButtons(TLineButtons& aButtons) {
    for (QWidget* button :
         std::initializer_list<QWidget*>{aButtons.Item, aButtons.MoveOne, aButtons.MoveAll})
        if (button) {
            button->hide();
            button->deleteLater();
        }
    // A null Item marks the entry as removed for the erase_if in Refresh.
    aButtons.Item = nullptr;
    aButtons.MoveOne = nullptr;
    aButtons.MoveAll = nullptr;
}

TRestOrderItemButton* TFrameOrder::CheckedButton() const {
    // Returns the first checked button in creation order; when several are checked, the later ones
    // are ignored.
    for (const TLineButtons& buttons : fButtons)
        if (buttons.Item->Checked())
            return buttons.Item;
    return nullptr;
}

void TFrameOrder::CheckAll(bool aChecked) {
    for (const TLineButtons& buttons : fButtons)
        if (buttons.Item->text().size() > 2)
            buttons.Item->SetChecked(aChecked);
    emit CheckedChanged();
    TellCheckedLine();
}

std::vector<TRestOrderItemButton*> TFrameOrder::ButtonsByTop() const {
    std::vector<TRestOrderItemButton*> buttons;
    for (const TLineButtons& line : fButtons)
        buttons.push_back(line.Item);
    // The stable sort keeps creation order for buttons at the same y.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const auto* a, const auto* b) { return a->y() < b->y(); });
    return buttons;
}

// Every button takes the check of the one before it in aOrder; the first takes the last's.
void TFrameOrder::ShiftChecks(const std::vector<TRestOrderItemButton*>& aOrder) {
    std::vector<bool> checks;
    for (const auto* button : aOrder)
        checks.push_back(button->Checked());
    // With nothing checked the rotation would change nothing, so no repaint or signals follow.
    if (std::none_of(checks.begin(), checks.end(), [](bool checked) { return checked; }))
        return;
    // This rotates right by one through reverse iterators, so [a,b,c] becomes [c,a,b]. For
    // example, [off,on,off] becomes [off,off,on], moving the check one line down.
    std::rotate(checks.rbegin(), checks.rbegin() + 1, checks.rend());
    for (std::size_t i = 0; i < aOrder.size(); ++i)
        aOrder[i]->SetChecked(checks[i]);
    RepaintButtons();
    emit CheckedChanged();
    TellCheckedLine();
}

void TFrameOrder::CheckNext() {
    ShiftChecks(ButtonsByTop());
}

void TFrameOrder::CheckPrev() {
    std::vector<TRestOrderItemButton*> buttons = ButtonsByTop();
    // Reversed, the same shift moves every check one line up, with the top check going round to
    // the bottom.
    std::reverse(buttons.begin(), buttons.end());
    ShiftChecks(buttons);
}

void TFrameOrder::SetDisableChecking() {
    fDisableChecking = true;
    for (const TLineButtons& buttons : fButtons)
        buttons.Item->SetDisableChecking(true);
    // CheckAll then clears every check and emits CheckedChanged.
    CheckAll(false);
}

int TFrameOrder::GetSelectedKey() const {
    // Outside select-one mode there is no single selection, so the key is 0 even when lines are
    // checked.
    if (!fSelectOne)
        return 0;
    for (const TLineButtons& buttons : fButtons)
        if (buttons.Item->Checked())
            return buttons.Key;
    return 0;
}

const TBillLine* TFrameOrder::GetSelectedOrderItem() const {
    const int key = GetSelectedKey();
    return key != 0 && fBill ? fBill->Line(key) : nullptr;
}

bool TFrameOrder::IsChecked(int aKey) const {
    const TRestOrderItemButton* button = GetItemButton(aKey);
    return button && button->Checked();
}

Extended TFrameOrder::GetSumPrizes(bool aOnlyChecked) const {
    if (!fBill)
        return 0;
    if (!aOnlyChecked)
        return fBill->GetSumPrizes();
    // A line counts as checked when its button is checked; a line without a button counts as
    // unchecked.
    return fBill->GetSumPrizes([this](const TBillLine& aLine) { return IsChecked(aLine.Key); });
}

TRestOrderItemButton* TFrameOrder::GetItemButton(int aKey) const {
    for (const TLineButtons& buttons : fButtons)
        if (buttons.Key == aKey)
            return buttons.Item;
    return nullptr;
}

void TFrameOrder::SetFont(const QString& aFontName, int aFontSize) {
    QFont font = this->font();
    font.setFamily(aFontName);
    font.setPointSize(aFontSize);
    QWidget::setFont(font);
    for (const TLineButtons& buttons : fButtons)
        for (QWidget* button :
             std::initializer_list<QWidget*>{buttons.Item, buttons.MoveOne, buttons.MoveAll})
            if (button)
                button->setFont(font);
}

void TFrameOrder::RepaintButtons() {
    TOrderButtonsLayout(*this).Run();
}

int TFrameOrder::GetWorkWidth() const {
    const int space = ViewSettings().SpaceBetweenButtons;
    // This is the height the buttons and current dividers need. For example, 10 lines at height 40
    // with spacing 4, plus 2 dividers, need 10×44 + 2×4 = 448. Below the frame's height the full
    // width is used; otherwise the scroll bar's width and one gap are taken off.
    const int needed = static_cast<int>(fButtons.size()) * (ViewSettings().ButtonHeight + space) +
                       space * static_cast<int>(fDividers.size());
    if (needed < height())
        return width();
    return width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - space;
}

void TFrameOrder::ClearDividers() {
    for (QFrame* divider : fDividers)
        delete divider;
    fDividers.clear();
}

void TFrameOrder::CreateDivider(int& aTop) {
    auto* divider = new QFrame(fCanvas);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, DividerColor);
    divider->setPalette(palette);
    // The one-pixel line sits 2 pixels above the end of the gap below aTop. aTop then advances
    // past the gap and the line.
    divider->setGeometry(0, aTop + ViewSettings().SpaceBetweenButtons - 2, GetWorkWidth(), 1);
    divider->show();
    fDividers.push_back(divider);
    aTop += ViewSettings().SpaceBetweenButtons + 1;
}

void TFrameOrder::SetCanvasSize(int aWidth, int aHeight) {
    fCanvas->resize(aWidth, aHeight);
}

void TFrameOrder::SelectItem(TRestOrderItemButton* aSender) {
    // In select-one mode a tap clears every other check. With checking disabled it clears every
    // check, including the tapped one.
    if (fSelectOne || fDisableChecking)
        for (const TLineButtons& buttons : fButtons) {
            TRestOrderItemButton* button = buttons.Item;
            if (button->Checked() && (button != aSender || fDisableChecking))
                button->SetChecked(false);
        }
    emit CheckedChanged();
}

void TFrameOrder::TellCheckedLine() {
    const TRestOrderItemButton* checked = CheckedButton();
    const TBillLine* line = nullptr;
    // Maps the checked button back to its key to find the line in the bill.
    if (checked && fBill)
        for (const TLineButtons& buttons : fButtons)
            if (buttons.Item == checked)
                line = fBill->Line(buttons.Key);
    // aIsNew is false when the checked button's line is no longer in the bill.
    emit LineClicked(checked != nullptr, line && line->IsNew());
}

void TFrameOrder::resizeEvent(QResizeEvent* aEvent) {
    QScrollArea::resizeEvent(aEvent);
    // The layout runs only when the size really changed, not on every resize event.
    if (width() == fLastWidth && height() == fLastHeight)
        return;
    fLastWidth = width();
    fLastHeight = height();
    RepaintButtons();
}
