/*
 * Builds the main order keypad: a grid of keys and an entry field over one TCalculator, whose
 * changes return through SetValue as its TCalculatorDisplay. Digit, point and backspace keys edit
 * the calculator. Other keys act on fFrameOrder's bill directly or call the TCalculatorActions
 * function the host filled in. Two templates choose which keys show, the bill's normal set or the
 * transfer set; FrameResize then places every key on a nine-row, four-column grid sized from the
 * frame. Map mode, the checked line and the user's rights decide which keys are enabled.
 */
#include "screens/calculator/FrameCalculator.h"

#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/TypedInput.h"
#include "screens/order/FrameOrder.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pixel sizes of the captions: action keys, digit keys and the plus key.
constexpr int ActionPixels = 15;
constexpr int DigitPixels = 24;
constexpr int PlusPixels = 27;

// Window and Base both get the colour, so a frame and a line edit fill alike; autoFill makes the
// Window colour actually paint.
void SetFill(QWidget& aWidget, const QColor& aColor) {
    QPalette palette = aWidget.palette();
    palette.setColor(QPalette::Window, aColor);
    palette.setColor(QPalette::Base, aColor);
    aWidget.setPalette(palette);
    aWidget.setAutoFillBackground(true);
}

// Read on every call, so a changed setting applies at the next template switch or layout.
bool MoveOpenedOrderEnabled() {
    return GetLocalSetingBool(QStringLiteral("EnableMoveOpenedOrder"));
}

} // namespace

// The frame font is set before the keys because MakeKey copies it.
TFrameCalculator::TFrameCalculator(QWidget* aParent) : QFrame(aParent), fCalculator(this) {
    SetFill(*this, Palette::kWindow);
    QFont font(QStringLiteral("Dosis-Medium"));
    font.setPixelSize(ActionPixels);
    QFrame::setFont(font);

    ButtonRychlaPlatba =
        MakeKey(u"ButtonRychlaPlatba"_s, u"Rychlá platba"_s, Palette::kAction, ActionPixels);
    ButtonSleva = MakeKey(u"ButtonSleva"_s, u"Sleva"_s, Palette::kKey, ActionPixels);
    ButtonPlatba = MakeKey(u"ButtonPlatba"_s, u"Platba"_s, Palette::kAction, ActionPixels);
    ButtonMoveToLeft =
        MakeKey(u"ButtonMoveToLeft"_s, u"<< Platit"_s, Palette::kAction, ActionPixels);
    ButtonPoznamka =
        MakeKey(u"ButtonPoznamka"_s, u"Poznámka k účtu"_s, Palette::kAction, ActionPixels);
    ButtonPrintNahled =
        MakeKey(u"ButtonPrintNahled"_s, u"Tisk náhledu"_s, Palette::kAction, ActionPixels);
    ButtonMoveToRight =
        MakeKey(u"ButtonMoveToRight"_s, u"Platit >>"_s, Palette::kAction, ActionPixels);
    ButtonDalsiChod =
        MakeKey(u"ButtonDalsiChod"_s, u"Další chod"_s, Palette::kAltKey, ActionPixels);

    PanelInput = new QFrame(this);
    PanelInput->setObjectName(u"PanelInput"_s);
    SetFill(*PanelInput, Palette::kField);
    EditInput = new QLineEdit(PanelInput);
    EditInput->setObjectName(u"EditInput"_s);
    // Marks the field as served by these keys.
    EditInput->setProperty("ownKeypad", true); // the keys beside it type here
    EditInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditInput->setFrame(false);
    SetFill(*EditInput, Palette::kField);
    QFont editFont = font;
    editFont.setPixelSize(21);
    EditInput->setFont(editFont);
    // Four pixels taller than the edit font's line height.
    EditInput->setFixedHeight(QFontMetrics(editFont).height() + 4);
    // "1" stands for an empty value, so GetCount reads 1 until something is keyed.
    EditInput->setText(u"1"_s);
    // Ties the edit field to fCalculator; it must exist before SetValue or ClearFrame use it.
    fTypedInput = new TTypedInput(*EditInput, fCalculator);

    ButtonSpravce = MakeKey(u"ButtonSpravce"_s, u"Správce"_s, Palette::kAction, ActionPixels);
    Button7 = MakeKey(u"Button7"_s, u"7"_s, Palette::kKey, DigitPixels);
    Button8 = MakeKey(u"Button8"_s, u"8"_s, Palette::kKey, DigitPixels);
    Button9 = MakeKey(u"Button9"_s, u"9"_s, Palette::kKey, DigitPixels);
    ButtonPlus = MakeKey(u"ButtonPlus"_s, u"+"_s, Palette::kAltKey, PlusPixels);
    ButtonOpenTableLeft =
        MakeKey(u"ButtonOpenTableLeft"_s, u"Otevřít stůl vlevo"_s, Palette::kConfirm, ActionPixels);
    Button4 = MakeKey(u"Button4"_s, u"4"_s, Palette::kKey, DigitPixels);
    Button5 = MakeKey(u"Button5"_s, u"5"_s, Palette::kKey, DigitPixels);
    Button6 = MakeKey(u"Button6"_s, u"6"_s, Palette::kKey, DigitPixels);
    ButtonPresunOtevrenouObj = MakeKey(u"ButtonPresunOtevrenouObj"_s, u"Přesun nových položek"_s,
                                       Palette::kAltKey, ActionPixels);
    Button1 = MakeKey(u"Button1"_s, u"1"_s, Palette::kKey, DigitPixels);
    Button2 = MakeKey(u"Button2"_s, u"2"_s, Palette::kKey, DigitPixels);
    Button3 = MakeKey(u"Button3"_s, u"3"_s, Palette::kKey, DigitPixels);
    ButtonOpenTable =
        MakeKey(u"ButtonOpenTable"_s, u"Otevřít stůl"_s, Palette::kConfirm, ActionPixels);
    Button0 = MakeKey(u"Button0"_s, u"0"_s, Palette::kKey, DigitPixels);
    ButtonPoint = MakeKey(u"ButtonPoint"_s, u"."_s, Palette::kKey, DigitPixels);
    ButtonC = MakeKey(u"ButtonC"_s, u"C"_s, Palette::kKey, DigitPixels);
    ButtonOther = MakeKey(u"ButtonOther"_s, u"Ostatní"_s, Palette::kAltKey, ActionPixels);
    ButtonHalf = MakeKey(u"ButtonHalf"_s, u"1/2 porce"_s, Palette::kAltKey, ActionPixels);
    ButtonCE = MakeKey(u"ButtonCE"_s, u"CE"_s, Palette::kAltKey, DigitPixels);
    ButtonCloseTable =
        MakeKey(u"ButtonCloseTable"_s, u"Zavřít stůl"_s, Palette::kCommit, ActionPixels);
    ButtonStornoItems =
        MakeKey(u"ButtonStornoItems"_s, u"Storno položky"_s, Palette::kAction, ActionPixels);
    ButtonDeleteItems =
        MakeKey(u"ButtonDeleteItems"_s, u"Odebrat položku"_s, Palette::kAction, ActionPixels);
    ButtonMoveItems =
        MakeKey(u"ButtonMoveItems"_s, u"Přesun položek"_s, Palette::kAction, ActionPixels);
    ButtonRozdelitUcet =
        MakeKey(u"ButtonRozdelitUcet"_s, u"Rozdělit účet"_s, Palette::kAltKey, ActionPixels);

    // Keys are connected only once all of them exist; SetTemplateNormal then lays them out for the
    // 327 by 798 start size.
    ConnectKeys();
    resize(327, 798);
    SetTemplateNormal();
}

TFrameCalculator::~TFrameCalculator() = default;

TRestActionButton* TFrameCalculator::MakeKey(const QString& aName, const QString& aCaption,
                                             const QColor& aColor, int aPixelSize) {
    // Parented to the frame, so SetFont's findChildren reaches every key.
    auto* key = new TRestActionButton(this);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetBackColor(aColor);
    key->SetFontColor(Qt::white);
    QFont font = this->font();
    font.setPixelSize(aPixelSize);
    key->setFont(font);
    return key;
}

// Each key's index equals its digit, which Button7Click relies on.
std::vector<TRestActionButton*> TFrameCalculator::DigitKeys() const {
    return {Button0, Button1, Button2, Button3, Button4,
            Button5, Button6, Button7, Button8, Button9};
}

void TFrameCalculator::ConnectKeys() {
    // The frame is the connection's context, so the lambdas stop running once it is destroyed.
    const auto onClick = [this](TRestActionButton* aKey, auto aHandler) {
        connect(aKey, &QAbstractButton::clicked, this, aHandler);
    };
    // Digits, point, backspace, plus and "Ostatní" share one dispatcher, told apart by key.
    for (TRestActionButton* key : DigitKeys())
        onClick(key, [this, key] { Button7Click(key); });
    for (TRestActionButton* key : {ButtonPoint, ButtonC, ButtonPlus, ButtonOther})
        onClick(key, [this, key] { Button7Click(key); });
    onClick(ButtonPresunOtevrenouObj, [this] {
        if (fActions.MoveNewItems)
            fActions.MoveNewItems();
    });
    // Clear comes back through CalculatorCleared, which also turns the half-portion toggle off.
    onClick(ButtonCE, [this] { fCalculator.Clear(); });
    onClick(ButtonHalf, [this] { SetHalfs(!fHalfs); });
    onClick(ButtonDalsiChod, [this] { DalsiChodClick(); });
    onClick(ButtonCloseTable, [this] {
        if (fActions.CloseTable)
            fActions.CloseTable();
    });
    onClick(ButtonDeleteItems, [this] { DeleteItemsClick(); });
    onClick(ButtonOpenTable, [this] {
        // In the transfer template, this key opens the right side's table.
        OpenTableClick(fTemplateToTransfer ? TOpenTableTarget::TransferRight
                                           : TOpenTableTarget::Bill);
    });
    onClick(ButtonOpenTableLeft, [this] { OpenTableClick(TOpenTableTarget::TransferLeft); });
    onClick(ButtonPlatba, [this] { PlatbaClick(); });
    onClick(ButtonRychlaPlatba, [this] { RychlaPlatbaClick(); });
    onClick(ButtonMoveToLeft, [this] {
        if (fActions.PayTransfer)
            fActions.PayTransfer(true);
    });
    onClick(ButtonMoveToRight, [this] {
        if (fActions.PayTransfer)
            fActions.PayTransfer(false);
    });
    onClick(ButtonPoznamka, [this] { PoznamkaClick(); });
    onClick(ButtonPrintNahled, [this] {
        if (fActions.PrintPreview)
            fActions.PrintPreview();
    });
    onClick(ButtonSleva, [this] { SlevaClick(); });
    onClick(ButtonStornoItems, [this] { StornoItemsClick(); });
    onClick(ButtonSpravce, [this] { SpravceClick(); });
    onClick(ButtonMoveItems, [this] { MoveItemsClick(); });
    onClick(ButtonRozdelitUcet, [this] {
        if (fActions.SplitBill)
            fActions.SplitBill();
    });
}

void TFrameCalculator::SetValue(const QString& aValue) {
    // The typed-input helper takes the text first; RefreshValue then shows it, or "1" when it is
    // empty.
    fTypedInput->SetText(aValue);
    RefreshValue();
}

void TFrameCalculator::RefreshValue() {
    const QString& value = fCalculator.Value();
    EditInput->setText(value.isEmpty() ? u"1"_s : value);
}

// A dot becomes a comma before parsing, so "2.5" and "2,5" read alike; unparsable text counts as
// 0.
Extended TFrameCalculator::GetCount() const {
    QString text = EditInput->text();
    text.replace(u'.', u',');
    Extended count = 0;
    return GetStrIsFloat(text) && TryStrToFloat(text, count) ? count : 0;
}

// Called by TCalculator::Clear.
void TFrameCalculator::CalculatorCleared() {
    SetHalfs(false);
    // "1" is shown for an empty value: a typed digit replaces it.
    if (fTypedInput)
        fTypedInput->MarkCleared();
}

// Resets the value, the typed state and the half-portion toggle together.
void TFrameCalculator::ClearFrame() {
    fCalculator.Clear();
    fTypedInput->MarkCleared();
    SetHalfs(false);
}

// With the default shown count of 1, choosing a product orders it at once. The checked line is
// then unchecked so the next "+" does not repeat it.
void TFrameCalculator::SetProduct(const TDataProduct& aProduct) {
    fProduct = CloneAs(aProduct);
    // The product stays in fProduct after ordering.
    if (GetCount() > 0)
        OrderSelectedProduct();
    if (fFrameOrder)
        fFrameOrder->ClearChecked();
}

void TFrameCalculator::ClearProduct() {
    fProduct.reset();
}

void TFrameCalculator::SetHalfs(bool aValue) {
    // The early return keeps HalfsChanged from firing without a change.
    if (aValue == fHalfs)
        return;
    fHalfs = aValue;
    ButtonHalf->SetChecked(aValue);
    emit HalfsChanged(aValue);
}

void TFrameCalculator::Button7Click(TRestActionButton* aKey) {
    const std::vector<TRestActionButton*> digits = DigitKeys();
    const auto digit = std::find(digits.begin(), digits.end(), aKey);
    if (digit != digits.end()) {
        // Index 0 is Num0; any other index n is enum value n − 1, so Button7 at index 7 gives
        // value 6, Num7.
        const int value = static_cast<int>(digit - digits.begin());
        fCalculator.Press(value == 0 ? TypeCalculatorButton::Num0
                                     : static_cast<TypeCalculatorButton>(value - 1));
    } else if (aKey == ButtonPoint) {
        fCalculator.Press(TypeCalculatorButton::NumPoint);
    } else if (aKey == ButtonC) {
        fCalculator.BackSpace();
    } else if (aKey == ButtonPlus) {
        // With the product dropped, "+" orders the checked line's product again.
        ClearProduct();
        OrderSelectedProduct();
    } else if (aKey == ButtonOther) {
        AddOther();
    }
}

void TFrameCalculator::OrderSelectedProduct() {
    const TBillLine* checked = fFrameOrder ? fFrameOrder->GetSelectedOrderItem() : nullptr;
    // A checked line without a chosen product is repeated with its own half flag; a chosen product
    // uses the keypad's toggle. The value is cleared in every case, even when nothing was added.
    if (checked && !fProduct)
        fFrameOrder->Add(checked->IDProduct, GetCount(), checked->IsHalf);
    else if (fProduct && fFrameOrder)
        fFrameOrder->Add(fProduct->ID, GetCount(), fHalfs);
    fCalculator.Clear();
}

void TFrameCalculator::AddOther() {
    const Extended amount = GetCount();
    // The "other" item uses product ID 0 with the keyed count as amount; zero or unparsable input
    // adds nothing.
    if (amount > 0 && fFrameOrder)
        fFrameOrder->Add(0, amount, false);
    fCalculator.Clear();
}

void TFrameCalculator::DalsiChodClick() {
    // Only on the bill, not in the transfer template.
    if (!fTemplateToTransfer && fFrameOrder && fFrameOrder->Bill())
        fFrameOrder->Bill()->NewCourse();
}

void TFrameCalculator::DeleteItemsClick() {
    if (fTemplateToTransfer || !fFrameOrder)
        return;
    // Removes the keyed count from the checked line.
    fFrameOrder->RemoveSelectedProduct(GetCount());
    fCalculator.Clear();
}

void TFrameCalculator::OpenTableClick(TOpenTableTarget aTarget) {
    // The edit field's text is the table name, "1" when nothing was keyed.
    if (fActions.OpenTable)
        fActions.OpenTable(EditInput->text(), aTarget);
    fCalculator.Clear();
    // Clear pushes nothing when the value was already empty, so the shown text is restored here.
    RefreshValue();
}

void TFrameCalculator::PlatbaClick() {
    // Unchecked first so the payment takes the whole bill.
    if (fFrameOrder)
        fFrameOrder->ClearChecked();
    if (fActions.Pay)
        fActions.Pay(false);
}

void TFrameCalculator::RychlaPlatbaClick() {
    // An empty or missing bill is not quick-paid.
    if (!fFrameOrder || !fFrameOrder->Bill() || fFrameOrder->Bill()->IsEmpty())
        return;
    // Both pay keys stay disabled while the payment call runs.
    ButtonRychlaPlatba->setEnabled(false);
    ButtonPlatba->setEnabled(false);
    if (fActions.Pay)
        fActions.Pay(true);
    ButtonRychlaPlatba->setEnabled(true);
    ButtonPlatba->setEnabled(true);
}

// A new line checked: its note; nothing checked: the table's note.
void TFrameCalculator::PoznamkaClick() {
    TBill* bill = fFrameOrder ? fFrameOrder->Bill() : nullptr;
    if (!bill || !fActions.EditNote)
        return;
    const TBillLine* line = fFrameOrder->GetSelectedOrderItem();
    // A sent line takes no note; the key is read before the dialog so the note reaches the line
    // checked at the press.
    if (line && !line->IsNew())
        return;
    if (line) {
        const int key = line->Key;
        if (const auto note = fActions.EditNote({u"Poznámka k položce"_s, line->Note}))
            bill->SetLineNote(key, *note);
    } else if (const auto note = fActions.EditNote({u"Poznámka k objednávce"_s, bill->Note()})) {
        bill->SetNote(*note);
    }
}

void TFrameCalculator::SlevaClick() {
    TBill* bill = fFrameOrder ? fFrameOrder->Bill() : nullptr;
    if (!bill || !fActions.Discount)
        return;
    const TBillLine* checked = fFrameOrder->GetSelectedOrderItem();
    // 0 marks "no line checked".
    const int key = checked ? checked->Key : 0;
    const std::optional<TDiscountChoice> choice = fActions.Discount({checked, GetCount()});
    if (!choice)
        return;
    // A table discount applies even with a line checked; a line discount needs a checked line.
    if (!choice->ForProduct)
        bill->AddDeskDiscount(choice->DiscountType, choice->Discount, 0);
    else if (key != 0)
        bill->AddLineDiscount(key, choice->ProductCount, choice->DiscountType, choice->Discount);
}

void TFrameCalculator::StornoItemsClick() {
    if (!fFrameOrder || !fActions.Storno)
        return;
    const TBillLine* checked = fFrameOrder->GetSelectedOrderItem();
    if (!checked)
        return;
    // The price of one item after its share of the line's discount, from the discount
    // itself: the stored amount lags behind a count changed by an earlier cancellation.
    const Extended discountPerItem =
        checked->Count != 0 ? checked->GetRealDiscount() / checked->Count : 0;
    if (fActions.Storno(checked->Key, GetCount(), checked->Price - discountPerItem))
        fCalculator.Clear();
}

void TFrameCalculator::SpravceClick() {
    if (fActions.SettingsManager)
        fActions.SettingsManager();
    // Reapplied after the manager closes, in case the speed-payment setting changed.
    ApplySettings();
}

void TFrameCalculator::MoveItemsClick() {
    // On the bill, this key opens the transfer; in the transfer template it reads "Zavřít přesun
    // položek" and returns to normal.
    if (!fTemplateToTransfer) {
        if (fActions.MoveItems)
            fActions.MoveItems();
        return;
    }
    if (fActions.CloseTransfer)
        fActions.CloseTransfer();
    SetTemplateNormal();
}

void TFrameCalculator::SetTemplateNormal() {
    fTemplateToTransfer = false;
    // The bill's keys; the list is the transfer template's hide list less
    // ButtonPresunOtevrenouObj, whose visibility follows the setting.
    for (QWidget* key : std::initializer_list<QWidget*>{
             ButtonDalsiChod, ButtonSleva, ButtonPlatba, ButtonRychlaPlatba, ButtonPoznamka,
             ButtonPrintNahled, ButtonSpravce, ButtonCloseTable, ButtonStornoItems, ButtonOther,
             ButtonHalf, ButtonDeleteItems, ButtonPlus, ButtonRozdelitUcet})
        key->show();
    for (QWidget* key :
         std::initializer_list<QWidget*>{ButtonMoveToLeft, ButtonMoveToRight, ButtonOpenTableLeft})
        key->hide();
    ButtonPresunOtevrenouObj->setVisible(MoveOpenedOrderEnabled());
    ButtonMoveItems->setText(u"Přesun položek"_s);
    ButtonMoveItems->SetBackColor(Palette::kAction);
    ButtonOpenTable->setText(u"Otevřít stůl"_s);
    // Cells depend on the template and the setting, so the grid is laid out again.
    FrameResize();
}

void TFrameCalculator::SetTemplateToTransfer() {
    fTemplateToTransfer = true;
    // The transfer template hides all bill keys and shows the two pay-to-side keys and the left
    // open key.
    for (QWidget* key : std::initializer_list<QWidget*>{
             ButtonDalsiChod, ButtonSleva, ButtonPlatba, ButtonRychlaPlatba, ButtonPoznamka,
             ButtonPrintNahled, ButtonSpravce, ButtonCloseTable, ButtonStornoItems, ButtonOther,
             ButtonHalf, ButtonDeleteItems, ButtonPlus, ButtonPresunOtevrenouObj,
             ButtonRozdelitUcet})
        key->hide();
    for (QWidget* key :
         std::initializer_list<QWidget*>{ButtonMoveToLeft, ButtonMoveToRight, ButtonOpenTableLeft})
        key->show();
    // The move key now closes the transfer and, through Cells, spans the whole last row.
    ButtonMoveItems->setText(u"Zavřít přesun položek"_s);
    ButtonMoveItems->SetBackColor(Palette::kClose);
    ButtonOpenTable->setText(u"Otevřít stůl vpravo"_s);
    FrameResize();
}

void TFrameCalculator::RefreshRights() {
    // Only managers reach Správce; RefreshLineKeys applies the same right to the discount key.
    ButtonSpravce->setEnabled(GetUser().IsManager);
    RefreshLineKeys();
}

void TFrameCalculator::ApplySettings() {
    ButtonRychlaPlatba->setEnabled(GetLocalSetingBool(u"EnableSpeedPayment"_s));
}

void TFrameCalculator::ApplyMapMode(bool aMapMode) {
    // Map mode disables the keys that work on a bill.
    for (QWidget* key : std::initializer_list<QWidget*>{
             ButtonPlatba, ButtonPrintNahled, ButtonDalsiChod, ButtonPlus, ButtonOther,
             ButtonStornoItems, ButtonDeleteItems, ButtonHalf, ButtonRozdelitUcet})
        key->setEnabled(!aMapMode);
    fMapMode = aMapMode;
    RefreshLineKeys();
    // Quick payment stays off in map mode; otherwise the setting decides.
    if (aMapMode)
        ButtonRychlaPlatba->setEnabled(false);
    else
        ApplySettings();
}

void TFrameCalculator::OrderLineClicked(bool aChecked, bool aIsNew) {
    fLineChecked = aChecked;
    fCheckedLineNew = aIsNew;
    RefreshLineKeys();
}

// The note and discount keys follow the checked line: a new line takes a note and a
// discount, a sent one neither; with nothing checked they are the table's (discounts a
// manager's right).
void TFrameCalculator::RefreshLineKeys() {
    // For example, a checked line that was already sent gives false, disabling both keys; with
    // nothing checked they stay enabled for the table.
    const bool lineKeys = !fMapMode && (!fLineChecked || fCheckedLineNew);
    ButtonPoznamka->setEnabled(lineKeys);
    ButtonPoznamka->setText(fLineChecked ? u"Poznámka k položce"_s : u"Poznámka k účtu"_s);
    ButtonSleva->setEnabled(lineKeys && GetUser().IsManager);
}

// aFontSizePoints sizes the digit, C, CE and plus keys; aFontSize sizes every other key and the
// frame.
void TFrameCalculator::SetFont(const QString& aFontName, int aFontSizePoints, int aFontSize) {
    QFont font = this->font();
    font.setFamily(aFontName);
    font.setPointSize(aFontSize);
    QFrame::setFont(font);
    QFont digitFont = font;
    digitFont.setPointSize(aFontSizePoints);
    std::vector<TRestActionButton*> bigKeys = DigitKeys();
    bigKeys.insert(bigKeys.end(), {ButtonC, ButtonCE, ButtonPlus});
    for (TRestActionButton* key : findChildren<TRestActionButton*>())
        key->setFont(std::find(bigKeys.begin(), bigKeys.end(), key) != bigKeys.end() ? digitFont
                                                                                     : font);
    QFont editFont = EditInput->font();
    editFont.setFamily(aFontName);
    const TViewSettings& view = ViewSettings();
    // The edit field ignores both sizes and uses the view settings' large or largest size.
    editFont.setPointSize(view.DisplayLarge ? view.FontSizeLargest : view.FontSizeLarge);
    EditInput->setFont(editFont);
    EditInput->setFixedHeight(view.DisplayLarge ? 38 : 20);
    CentreEdit();
}

int TFrameCalculator::GetButton(int aSize) const {
    // A size of 2 gives Platba's width, two columns; anything else gives the one-column Správce.
    return aSize == 2 ? ButtonPlatba->width() : ButtonSpravce->width();
}

// The grid of the design: four columns, nine rows.
std::vector<TFrameCalculator::TCell> TFrameCalculator::Cells() const {
    // The plus key covers two rows unless the move-new-items key takes row 4.
    const int plusRows = MoveOpenedOrderEnabled() ? 1 : 2;
    const bool transfer = fTemplateToTransfer;
    // Keys of the two templates share cells, such as Platit >> with Tisk náhledu and Otevřít stůl
    // vlevo with +; only one of each pair is visible.
    return {
        {ButtonRychlaPlatba, 0, 0, 2, 1},
        {ButtonSleva, 0, 1, 1, 1},
        {ButtonPlatba, 0, 2, 1, 2},
        {ButtonMoveToLeft, 1, 0, 1, 2},
        {ButtonPoznamka, 1, 1, 1, 1},
        {ButtonPrintNahled, 1, 2, 1, 1},
        {ButtonMoveToRight, 1, 2, 1, 2},
        {ButtonDalsiChod, 1, 3, 1, 1},
        {PanelInput, 2, 0, 1, 3},
        {ButtonSpravce, 2, 3, 1, 1},
        {Button7, 3, 0, 1, 1},
        {Button8, 3, 1, 1, 1},
        {Button9, 3, 2, 1, 1},
        {ButtonPlus, 3, 3, plusRows, 1},
        {ButtonOpenTableLeft, 3, 3, 2, 1},
        {Button4, 4, 0, 1, 1},
        {Button5, 4, 1, 1, 1},
        {Button6, 4, 2, 1, 1},
        {ButtonPresunOtevrenouObj, 4, 3, 1, 1},
        {Button1, 5, 0, 1, 1},
        {Button2, 5, 1, 1, 1},
        {Button3, 5, 2, 1, 1},
        {ButtonOpenTable, 5, 3, 2, 1},
        {Button0, 6, 0, 1, 1},
        {ButtonPoint, 6, 1, 1, 1},
        {ButtonC, 6, 2, 1, 1},
        {ButtonOther, 7, 0, 1, 1},
        {ButtonHalf, 7, 1, 1, 1},
        {ButtonCE, 7, 2, 1, 1},
        {ButtonCloseTable, 7, 3, 1, 1},
        {ButtonStornoItems, 8, 0, 1, 1},
        {ButtonDeleteItems, 8, 1, 1, 1},
        {ButtonMoveItems, 8, transfer ? 0 : 2, 1, transfer ? 4 : 1},
        {ButtonRozdelitUcet, 8, 3, 1, 1},
    };
}

void TFrameCalculator::FrameResize() {
    const int space = ViewSettings().SpaceBetweenButtons;
    // Widths round to even: 327 / 4 = 81.75 gives 82.
    const int columnWidth = static_cast<int>(RoundToEven(width() / 4.0L));
    // The row height of the window hosting the keypad.
    const int rowHeight = static_cast<int>(RoundToEven((height() + 8) / 9.0L));
    for (const TCell& cell : Cells())
        cell.Control->setGeometry(2 + cell.Column * columnWidth, cell.Row * rowHeight,
                                  cell.ColumnSpan * columnWidth - space,
                                  cell.RowSpan * rowHeight - space);
    // The field sits 28 pixels narrower than its panel.
    EditInput->setFixedWidth(PanelInput->width() - 28);
    CentreEdit();
    ApplySettings();
}

void TFrameCalculator::CentreEdit() {
    // Vertically centred with a 2-pixel drop: a panel 80 high and a field 25 high give 28 + 2 =
    // 30.
    const int top =
        static_cast<int>(RoundToEven((PanelInput->height() - EditInput->height()) / 2.0L)) + 2;
    EditInput->move((PanelInput->width() - EditInput->width()) / 2, top);
}

void TFrameCalculator::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    // Every resize lays the whole grid out again from the new size.
    FrameResize();
}
