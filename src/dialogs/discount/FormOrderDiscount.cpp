/*
 * Builds the discount dialog on fixed pixel positions: a draggable header with a cancel key, two
 * pairs of choice keys (the kind of discount and what it applies to), a mini calculator for the
 * value, a save key, and the list of the bill's discounts on the right. SetSelectedProduct decides
 * whether the discount targets one line or the whole bill, and the getters read the result from
 * the checked keys and the calculator. Each choice pair acts as a radio pair through VolbaTypu and
 * VolbaNa, which check the pressed key and uncheck the other. On every show the width follows
 * whether there are discounts to list, and resizeEvent lays out the header and the three border
 * strips to that width.
 */
#include "dialogs/discount/FormOrderDiscount.h"

#include "dialogs/discount/FrameOrdersDiscountsList.h"
#include "orders/BaseDataOrderItem.h"
#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/Palette.h"
#include "screens/buttons/ChoiceKey.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculatorMini.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int kFullWidth = 745;
constexpr int kHeight = 660;
constexpr int kListWidth = 249;

} // namespace

TFormOrderDiscount::TFormOrderDiscount(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormOrderDiscount"));
    setWindowTitle(QStringLiteral("Sleva"));
    // The border strips get their geometry only in resizeEvent, so they follow this size and every
    // later one.
    resize(kFullWidth, kHeight);
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));
    setFont(DosisFont(12, true));

    Panel1 = new QFrame(this);

    new THeaderDrag(*Panel1); // dragging the header moves the window
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kFullWidth, 105);
    Panel1->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
    Label3 = new QLabel(QStringLiteral("Sleva na celý nákup"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(DosisFont(33));
    Label3->setStyleSheet(QStringLiteral("color:white"));
    Label3->setGeometry(110, 30, 500, 45);
    ButtonCancel = new TRestActionButton(Panel1);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setText(QStringLiteral("Zrušit"));
    ButtonCancel->SetBackColor(Palette::kClose);
    ButtonCancel->SetFontColor(Qt::white);
    ButtonCancel->setFont(DosisFont(16));
    // Placed 8 px from the right edge of the full width; resizeEvent moves it again whenever the
    // width changes.
    ButtonCancel->setGeometry(kFullWidth - 89 - 8, 8, 89, 90);
    connect(ButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Three header-coloured frames for the left, right and bottom borders; they are created
    // unplaced and resizeEvent positions them by index, so their order here matters.
    for (int i = 0; i < 3; ++i) {
        auto* strip = new QFrame(this);
        strip->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
        fStrips.push_back(strip);
    }

    Caption(QStringLiteral("Druh slevy :"), 22, 118);
    ButtonPercent = ChoiceKey(QStringLiteral("ButtonPercent"), QStringLiteral("Procenty"), 160);
    ButtonAmount = ChoiceKey(QStringLiteral("ButtonAmount"), QStringLiteral("Přesná částka"), 212);
    // Label4 and the scope pair are kept so that SetSelectedProduct can hide them when the
    // discount is on the whole bill.
    Label4 = Caption(QStringLiteral("Sleva na :"), 22, 280);
    Label4->setObjectName(QStringLiteral("Label4"));
    ButtonNaVse = ChoiceKey(QStringLiteral("ButtonNaVse"), QStringLiteral("Vše"), 322);
    ButtonVybrane = ChoiceKey(QStringLiteral("ButtonVybrane"), QStringLiteral("Vybrané"), 374);

    Caption(QStringLiteral("Sleva :"), 225, 118);
    FrameCalculator = new TFrameCalculatorMini(this);
    FrameCalculator->setObjectName(QStringLiteral("FrameCalculator"));
    FrameCalculator->setGeometry(225, 160, 234, 420);
    ButtonSave = new TRestActionButton(this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonSave->setText(QStringLiteral("Uložit slevu"));
    ButtonSave->SetBackColor(Palette::kCommit);
    ButtonSave->SetFontColor(Qt::white);
    ButtonSave->setFont(DosisFont(19, true));
    ButtonSave->setGeometry(225, 584, 234, 61);
    // Saving only accepts the dialog; the values stay in the keys and the calculator for the
    // getters to read.
    connect(ButtonSave, &QAbstractButton::clicked, this, &QDialog::accept);

    Label5 = Caption(QStringLiteral("Zadané Slevy :"), 480, 118);
    Label5->setObjectName(QStringLiteral("Label5"));
    FrameOrdersDiscountsList = new TFrameOrdersDiscountsList(this);
    FrameOrdersDiscountsList->setGeometry(480, 160, kListWidth, 485);

    // Each lambda captures the pressed key, so one handler serves both keys of a pair.
    for (TRestActionButton* key : {ButtonPercent, ButtonAmount})
        connect(key, &QAbstractButton::clicked, this, [this, key] { VolbaTypu(key); });
    for (TRestActionButton* key : {ButtonNaVse, ButtonVybrane})
        connect(key, &QAbstractButton::clicked, this, [this, key] { VolbaNa(key); });
    // Defaults before any choice: an exact amount, applied to the keyed ("Vybrané") count.
    VolbaTypu(ButtonAmount);
    VolbaNa(ButtonVybrane);
}

TFormOrderDiscount::~TFormOrderDiscount() = default;

TRestActionButton* TFormOrderDiscount::ChoiceKey(const QString& aName, const QString& aCaption,
                                                 int aTop) {
    return NewChoiceKey(this, aName, aCaption, QRect(22, aTop, 188, 45));
}

QLabel* TFormOrderDiscount::Caption(const QString& aText, int aLeft, int aTop) {
    auto* label = new QLabel(aText, this);
    label->setFont(DosisFont(24));
    label->move(aLeft, aTop);
    // With no layout to size it, the label is fitted to its text here so it is not clipped.
    label->adjustSize();
    return label;
}

void TFormOrderDiscount::ClearForm() {
    // Only the target flag and the keyed value are reset; the checked keys, the title and the
    // hidden scope keys keep what the last use left until the next SetSelectedProduct.
    DiscountToProduct = false;
    FrameCalculator->ClearFrame();
}

void TFormOrderDiscount::SetSelectedProduct(bool aValue, Extended aInputCount,
                                            const TBaseDataOrderItem* aOrderItem) {
    // A product discount needs both the flag and an item; a null item falls back to the whole bill
    // even when aValue is true.
    DiscountToProduct = aValue && aOrderItem;
    Label4->setVisible(DiscountToProduct);
    ButtonVybrane->setVisible(DiscountToProduct);
    ButtonNaVse->setVisible(DiscountToProduct);
    // On the whole bill, ProductCount and ProductMaxCount keep whatever the previous call stored.
    if (!DiscountToProduct) {
        Label3->setText(QStringLiteral("Sleva na celý lístek"));
        return;
    }
    Label3->setText(QStringLiteral("Sleva na produkt"));
    // The scope key shows the keyed count: 2 keyed items give "Vybrané, celkem " followed by
    // FloatToStr(2).
    ButtonVybrane->setText(QStringLiteral("Vybrané, celkem ") + FloatToStr(aInputCount));
    ProductCount = aInputCount;
    ProductMaxCount = aOrderItem->Count;
}

QString TFormOrderDiscount::GetDiscountType() const {
    // Anything but the percent key being checked gives "$", so the default amount choice yields
    // "$".
    return ButtonPercent->Checked() ? QStringLiteral("%") : QStringLiteral("$");
}

Extended TFormOrderDiscount::GetDiscountValue() const {
    const Extended value = FrameCalculator->GetCount();
    // A percentage is capped at 100: keying 150 with the percent key checked returns 100, while
    // 150 as an amount comes back unchanged.
    return ButtonPercent->Checked() ? std::min<Extended>(value, 100) : value;
}

Extended TFormOrderDiscount::GetProductCount() const {
    // "Vše" takes the whole line's Count; otherwise the count keyed when the dialog was set up is
    // returned.
    return ButtonNaVse->Checked() ? ProductMaxCount : ProductCount;
}

void TFormOrderDiscount::VolbaTypu(TRestActionButton* aSender) {
    ButtonPercent->SetChecked(aSender == ButtonPercent);
    ButtonAmount->SetChecked(aSender == ButtonAmount);
}

void TFormOrderDiscount::VolbaNa(TRestActionButton* aSender) {
    ButtonNaVse->SetChecked(aSender == ButtonNaVse);
    ButtonVybrane->SetChecked(aSender == ButtonVybrane);
}

void TFormOrderDiscount::FormActivate() {
    // Counts the bill's discounts; with none, the list and its caption hide and the window
    // narrows.
    const bool withList = FrameOrdersDiscountsList->TotalDiscountsCount() > 0;
    FrameOrdersDiscountsList->setVisible(withList);
    Label5->setVisible(withList);
    // Without the list the width is 729 − 249 = 480, exactly the x at which the list column
    // starts, so the window ends just before it.
    resize(withList ? kFullWidth : 729 - kListWidth, kHeight);
}

void TFormOrderDiscount::showEvent(QShowEvent* aEvent) {
    // The width has to be settled before centring, because the centre is taken from rect().
    FormActivate();
    // Centres over the owner's top-level window if there is one, otherwise over the screen's
    // available area; with neither, the rectangle is invalid and the dialog stays where it is.
    const QRect over = parentWidget() ? parentWidget()->window()->geometry()
                       : screen()     ? screen()->availableGeometry()
                                      : QRect();
    if (over.isValid())
        move(over.center() - rect().center());
    QDialog::showEvent(aEvent);
}

void TFormOrderDiscount::resizeEvent(QResizeEvent* aEvent) {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, 105);
    ButtonCancel->move(w - ButtonCancel->width() - 8, ButtonCancel->y());
    // 8 px strips run below the header on the left and right and along the bottom; at 480 × 660,
    // for example, the right strip sits at x 472 and the bottom strip at y 652.
    fStrips[0]->setGeometry(0, 105, 8, h - 105);
    fStrips[1]->setGeometry(w - 8, 105, 8, h - 105);
    fStrips[2]->setGeometry(0, h - 8, w, 8);
    QDialog::resizeEvent(aEvent);
}
