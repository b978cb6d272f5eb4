#include "screens/order/FrameOrder.h"

#include "core/ViewSettings.h"
#include "screens/ColorText.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/OrderButtonsLayout.h"

#include <QFrame>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

const QColor FrameBackground{0x13, 0x13, 0x13};
const QColor DividerColor{0x80, 0x80, 0x80};
const QColor MoveOneColor{0xE8, 0x8A, 0x06};
const QColor MoveAllColor{0xCD, 0x4B, 0x27};

void UseBillFont(QWidget& aButton, const QFont& aFont) {
    QFont font = aFont;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    aButton.setFont(font);
}

} // namespace

TFrameOrder::TFrameOrder(QWidget* aParent)
    : QScrollArea(aParent), fItems(std::make_unique<TListOrderItems>(*this)), fCanvas(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FrameBackground);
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

// The list frees the lines first; their buttons go with the canvas.
TFrameOrder::~TFrameOrder() = default;

bool TFrameOrder::Add(int aProductID, Extended aCount, Extended aClosedCount, bool aIsHalf,
                      bool aIsTransfer) {
    return fItems->Add(aProductID, aCount, aClosedCount, aIsHalf, aIsTransfer);
}

void TFrameOrder::RemoveSelectedProduct(Extended aCount) {
    TRestOrderItemButton* button = CheckedButton();
    if (!button || aCount <= 0)
        return;
    const auto& items = fItems->Items();
    const auto line = std::find_if(items.begin(), items.end(), [button](const auto& item) {
        return item->IsExactlySame(button->OrderItem());
    });
    if (line == items.end() || aCount > (*line)->CountNew())
        return;
    TFrameDataOrderItem& item = **line;
    item.SetCount(item.Count - aCount);
    fItems->Update(item);
}

TRestOrderItemButton* TFrameOrder::CheckedButton() const {
    for (const auto& line : fItems->Items())
        if (line->ButtonItem && line->ButtonItem->Checked())
            return line->ButtonItem;
    return nullptr;
}

TFrameDataOrderItem* TFrameOrder::LineOfButton(const TRestOrderItemButton* aButton) const {
    for (const auto& line : fItems->Items())
        if (line->ButtonItem == aButton)
            return line.get();
    return nullptr;
}

void TFrameOrder::CheckAll(bool aChecked) {
    for (const auto& line : fItems->Items())
        if (line->ButtonItem && line->ButtonItem->text().size() > 2)
            line->ButtonItem->SetChecked(aChecked);
    RefreshChecked();
}

std::vector<TRestOrderItemButton*> TFrameOrder::ButtonsByTop() const {
    std::vector<TRestOrderItemButton*> buttons;
    for (auto line = fItems->Items().rbegin(); line != fItems->Items().rend(); ++line)
        if ((*line)->ButtonItem)
            buttons.push_back((*line)->ButtonItem);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const auto* a, const auto* b) { return a->y() < b->y(); });
    return buttons;
}

// Every button takes the check of the one before it in aOrder; the first takes the last's.
void TFrameOrder::ShiftChecks(const std::vector<TRestOrderItemButton*>& aOrder) {
    std::vector<bool> checks;
    for (const auto* button : aOrder)
        checks.push_back(button->Checked());
    if (std::none_of(checks.begin(), checks.end(), [](bool checked) { return checked; }))
        return;
    std::rotate(checks.rbegin(), checks.rbegin() + 1, checks.rend());
    for (std::size_t i = 0; i < aOrder.size(); ++i)
        aOrder[i]->SetChecked(checks[i]);
    fItems->RepaintButtons();
}

void TFrameOrder::CheckNext() {
    ShiftChecks(ButtonsByTop());
}

void TFrameOrder::CheckPrev() {
    std::vector<TRestOrderItemButton*> buttons = ButtonsByTop();
    std::reverse(buttons.begin(), buttons.end());
    ShiftChecks(buttons);
}

void TFrameOrder::RefreshChecked() {
    emit CheckedChanged();
}

void TFrameOrder::SetDisableChecking() {
    fDisableChecking = true;
    for (const auto& line : fItems->Items())
        if (line->ButtonItem)
            line->ButtonItem->SetDisableChecking(true);
    CheckAll(false);
}

TFrameDataOrderItem* TFrameOrder::GetSelectedOrderItem() const {
    if (!fSelectOne)
        return nullptr;
    return LineOfButton(CheckedButton());
}

int TFrameOrder::GetSelectedItemID() const {
    const TFrameDataOrderItem* line = GetSelectedOrderItem();
    return line ? line->GetButtonIdentificator() : 0;
}

int TFrameOrder::GetSelectedProductID() const {
    const TFrameDataOrderItem* line = GetSelectedOrderItem();
    return line ? line->IDProduct : 0;
}

int TFrameOrder::GetSelectedOrderItemID() const {
    const TFrameDataOrderItem* line = GetSelectedOrderItem();
    return line ? line->ID : 0;
}

Extended TFrameOrder::GetCount(const TBaseDataOrderItem& aOrderItem) const {
    const TFrameDataOrderItem* line = fItems->Find(aOrderItem);
    return line ? line->ClosedCount : 0;
}

TRestOrderItemButton* TFrameOrder::GetItemButton(const TBaseDataOrderItem& aItem) const {
    for (auto line = fItems->Items().rbegin(); line != fItems->Items().rend(); ++line) {
        TRestOrderItemButton* button = (*line)->ButtonItem;
        if (button && button->OrderItem().IsExactlySame(aItem))
            return button;
    }
    return nullptr;
}

void TFrameOrder::ClearFrame() {
    fItems->Clear();
    fDisableChecking = false;
    fGroup = 0;
    fSubGroup = 0;
}

void TFrameOrder::SetFont(const QString& aFontName, int aFontSize) {
    QFont font = this->font();
    font.setFamily(aFontName);
    font.setPointSize(aFontSize);
    QWidget::setFont(font);
    for (const auto& line : fItems->Items())
        for (QWidget* button : std::initializer_list<QWidget*>{
                 line->ButtonItem, line->ButtonMoveOne, line->ButtonMoveAll})
            if (button)
                button->setFont(font);
}

int TFrameOrder::GetWorkWidth() const {
    const int space = ViewSettings().SpaceBetweenButtons;
    const int needed = fItems->Count() * (ViewSettings().ButtonHeight + space) +
                       space * static_cast<int>(fDividers.size());
    if (needed < height())
        return width();
    return width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - space;
}

int TFrameOrder::NextTop() const {
    int next = 0;
    for (const auto& line : fItems->Items())
        if (line->ButtonItem)
            next = std::max(next, line->ButtonItem->geometry().bottom() + 1 +
                                      ViewSettings().SpaceBetweenButtons);
    return next;
}

void TFrameOrder::CreateItemButtons(TFrameDataOrderItem& aLine, bool aChecked) {
    const int height = ViewSettings().ButtonHeight;
    const int space = ViewSettings().SpaceBetweenButtons;
    const int top = NextTop();
    const int workWidth = GetWorkWidth();
    const bool transfer = fFrameMode != TFrameOrderMode::fmNone;
    const int itemWidth = transfer ? workWidth - 2 * height : workWidth;
    const int itemLeft = fFrameMode == TFrameOrderMode::fmTransferToLeft ? 2 * (height + space) : 0;

    auto* button = new TRestOrderItemButton(fCanvas);
    aLine.ButtonItem = button;
    connect(button, &QAbstractButton::clicked, this, [this, button] { SelectItem(button); });
    connect(button, &TBaseRestButton::ButtonClicked, this, &TFrameOrder::MyOnButtonClicked);
    button->setGeometry(itemLeft, top, itemWidth, height);
    CopyOrderLine(button->OrderItem(), aLine);
    button->SetChecked(aChecked);
    button->SetTag(aLine.GetButtonIdentificator());
    if (fFrameMode == TFrameOrderMode::fmTransferToLeft)
        button->SetBackColorPosition(bcpRight);
    button->setText(aLine.IDProduct < 0 ? QStringLiteral("1/2 - ") + aLine.Name.str()
                                        : aLine.Name.str());
    button->SetBackColor(RGBTextColor(aLine.GetCategoryColor(), button->BackColor()));
    UseBillFont(*button, font());
    button->SetFontColor(Qt::white);
    button->SetPrice(aLine.Price);
    aLine.UpdateButton();
    button->show();

    if (fFrameMode == TFrameOrderMode::fmTransferToRight) {
        const int oneLeft = itemWidth + space;
        aLine.ButtonMoveOne = MakeMoveButton(aLine, false, oneLeft, top, height);
        aLine.ButtonMoveAll = MakeMoveButton(aLine, true, oneLeft + height + space, top, height);
    } else if (fFrameMode == TFrameOrderMode::fmTransferToLeft) {
        aLine.ButtonMoveAll = MakeMoveButton(aLine, true, 0, top, height);
        aLine.ButtonMoveOne = MakeMoveButton(aLine, false, height + space, top, height);
    }
    SetCanvasSize(std::max(fCanvas->width(), workWidth), std::max(fCanvas->height(), top + height));
}

TRestActionButton* TFrameOrder::MakeMoveButton(const TFrameDataOrderItem& aLine, bool aAll,
                                               int aLeft, int aTop, int aSize) {
    const bool toRight = fFrameMode == TFrameOrderMode::fmTransferToRight;
    auto* button = new TRestActionButton(fCanvas);
    button->setGeometry(aLeft, aTop, aSize, aSize);
    button->setText(aAll ? (toRight ? QStringLiteral(">>") : QStringLiteral("<<"))
                         : (toRight ? QStringLiteral(">") : QStringLiteral("<")));
    button->SetBackColor(aAll ? MoveAllColor : MoveOneColor);
    UseBillFont(*button, font());
    button->SetFontColor(Qt::white);
    button->setCursor(Qt::PointingHandCursor);
    button->SetTag(aLine.GetButtonIdentificator());
    CopyOrderLine(button->OrderItem(), aLine);
    connect(button, &QAbstractButton::clicked, this, [this, button, aAll] {
        if (aAll)
            emit MoveAllClicked(button);
        else
            emit MoveOneClicked(button);
    });
    button->show();
    return button;
}

// A move key may be the sender of the click that removes its line: buttons go once
// control is back in the event loop.
void TFrameOrder::RemoveItemButtons(TFrameDataOrderItem& aLine) {
    for (QWidget* button : std::initializer_list<QWidget*>{aLine.ButtonItem, aLine.ButtonMoveOne,
                                                           aLine.ButtonMoveAll})
        if (button) {
            button->hide();
            button->deleteLater();
        }
    aLine.ButtonItem = nullptr;
    aLine.ButtonMoveOne = nullptr;
    aLine.ButtonMoveAll = nullptr;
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
    divider->setGeometry(0, aTop + ViewSettings().SpaceBetweenButtons - 2, GetWorkWidth(), 1);
    divider->show();
    fDividers.push_back(divider);
    aTop += ViewSettings().SpaceBetweenButtons + 1;
}

void TFrameOrder::SetCanvasSize(int aWidth, int aHeight) {
    fCanvas->resize(aWidth, aHeight);
}

void TFrameOrder::SelectItem(TRestOrderItemButton* aSender) {
    if (fSelectOne || fDisableChecking)
        for (const auto& line : fItems->Items()) {
            TRestOrderItemButton* button = line->ButtonItem;
            if (button && button->Checked() && (button != aSender || fDisableChecking))
                button->SetChecked(false);
        }
    RefreshChecked();
}

void TFrameOrder::MyOnButtonClicked(TBaseRestButton* aButton) {
    const auto* button = qobject_cast<TRestOrderItemButton*>(aButton);
    if (!button)
        return;
    const TFrameDataOrderItem* line = LineOfButton(button);
    emit LineClicked(button->Checked(), line && line->IsNew());
}

void TFrameOrder::resizeEvent(QResizeEvent* aEvent) {
    QScrollArea::resizeEvent(aEvent);
    if (width() == fLastWidth && height() == fLastHeight)
        return;
    fLastWidth = width();
    fLastHeight = height();
    fItems->RepaintButtons();
}
