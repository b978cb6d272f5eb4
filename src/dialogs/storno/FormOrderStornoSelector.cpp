/*
 * Builds a fixed-size frameless dialog for cancelling a whole order: a red header with title and
 * close key, red border strips, two pairs of checkbox keys (stock return, corrective order) and a
 * confirm key. SetOrder binds the order and resets both pairs to their NO keys. The confirm key
 * sends the cancellation with the stock choice; only after the server accepts it may it open a
 * corrective table through CreateRepairDesk, and then the dialog is accepted. Pair checks the
 * clicked key and unchecks its partner. When shown, the dialog centres itself on its topmost
 * parent.
 */
#include "dialogs/storno/FormOrderStornoSelector.h"

#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "dialogs/storno/RepairOrder.h"
#include "orders/DataOrder.h"
#include "records/DataUser.h"
#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int kWidth = 752;
constexpr int kHeight = 589;
const QColor kRed(0xFF, 0x00, 0x00);

} // namespace

TFormOrderStornoSelector::TFormOrderStornoSelector(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormOrderStornoSelector"));
    setWindowTitle(QStringLiteral("Storno objednávky"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("QDialog{background:black} QLabel{color:white}"));

    Panel1 = new QFrame(this);

    new THeaderDrag(*Panel1); // dragging the header moves the window
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kWidth, 105);
    Panel1->setStyleSheet(QStringLiteral("background:red"));
    LabelTitle = new QLabel(QStringLiteral("storno objednávky #___"), Panel1);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setFont(DosisFont(33));
    LabelTitle->setStyleSheet(QStringLiteral("color:white"));
    LabelTitle->setGeometry(110, 30, 520, 45);
    ButtonClose = new TRestActionButton(Panel1);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setText(QStringLiteral("Zavřít storno"));
    ButtonClose->SetBackColor(Palette::kClose);
    ButtonClose->SetFontColor(Qt::white);
    ButtonClose->setFont(DosisFont(16));
    // Right-aligned 8 px from the edge: x = 752 − 89 − 8 = 655.
    ButtonClose->setGeometry(kWidth - 89 - 8, 8, 89, 90);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::reject);
    // Left, right and bottom red strips, fixed because the dialog cannot be resized.
    for (const QRect& strip :
         {QRect(0, 105, 8, kHeight - 105), QRect(kWidth - 8, 105, 8, kHeight - 105),
          QRect(0, kHeight - 8, kWidth, 8)}) {
        auto* frame = new QFrame(this);
        frame->setGeometry(strip);
        frame->setStyleSheet(QStringLiteral("background:red"));
    }

    // Two equal columns inside the 8 px border and 8 px gaps: (752 − 16 − 24) / 2 = 356. The right
    // column starts at 24 + 356 = 380 and ends 16 px before the right edge.
    const int column = (kWidth - 16 - 3 * 8) / 2;
    BtnWarehouseNO = CheckKey(QStringLiteral("BtnWarehouseNO"),
                              QStringLiteral("Položky nenaskladňovat"), 16, 129);
    BtnWarehouseYES = CheckKey(QStringLiteral("BtnWarehouseYES"),
                               QStringLiteral("Položky naskladnit zpět"), 16, 229);
    BtnRepairOrderNO = CheckKey(QStringLiteral("BtnRepairOrderNO"),
                                QStringLiteral("Nevytvářet opravnou objednávku"), 24 + column, 129);
    BtnRepairOrderYES =
        CheckKey(QStringLiteral("BtnRepairOrderYES"),
                 QStringLiteral("Vytvořit opravnou (stejnou) objednávku jako otevřený účet"),
                 24 + column, 229);
    // All four keys share the column width and a height of 90; their rows start at 129 and 229.
    for (TRestActionButton* key :
         {BtnWarehouseNO, BtnWarehouseYES, BtnRepairOrderNO, BtnRepairOrderYES})
        key->resize(column, 90);
    // Clicking a key checks it and unchecks its partner, so each pair acts as a two-way choice.
    connect(BtnWarehouseNO, &QAbstractButton::clicked, this,
            [this] { Pair(BtnWarehouseNO, BtnWarehouseYES); });
    connect(BtnWarehouseYES, &QAbstractButton::clicked, this,
            [this] { Pair(BtnWarehouseYES, BtnWarehouseNO); });
    connect(BtnRepairOrderNO, &QAbstractButton::clicked, this,
            [this] { Pair(BtnRepairOrderNO, BtnRepairOrderYES); });
    connect(BtnRepairOrderYES, &QAbstractButton::clicked, this,
            [this] { Pair(BtnRepairOrderYES, BtnRepairOrderNO); });
    Pair(BtnWarehouseNO, BtnWarehouseYES);
    Pair(BtnRepairOrderNO, BtnRepairOrderYES);

    BtnCreateStorno = new TRestActionButton(this);
    BtnCreateStorno->setObjectName(QStringLiteral("BtnCreateStorno"));
    BtnCreateStorno->setText(QStringLiteral("STORNOVAT OBJEDNÁVKU"));
    BtnCreateStorno->SetBackColor(Palette::kConfirm);
    BtnCreateStorno->SetFontColor(Qt::white);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(20);
    tahoma.setBold(true);
    BtnCreateStorno->setFont(tahoma);
    // Full width between 16 px margins, with the bottom 16 px above the edge: y = 589 − 16 − 60 =
    // 513.
    BtnCreateStorno->setGeometry(16, kHeight - 16 - 60, kWidth - 32, 60);
    connect(BtnCreateStorno, &QAbstractButton::clicked, this,
            &TFormOrderStornoSelector::BtnCreateStornoClick);
}

// Makes a checkbox-style key at the given position; the constructor sets its size afterwards.
TRestActionButton* TFormOrderStornoSelector::CheckKey(const QString& aName, const QString& aCaption,
                                                      int aLeft, int aTop) {
    auto* key = new TRestActionButton(this);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetDesignCheckbox(true);
    key->SetBackColor(Palette::kConfirm);
    key->SetFontColor(Qt::white);
    key->setFont(DosisFont(17, true));
    key->move(aLeft, aTop);
    return key;
}

void TFormOrderStornoSelector::Pair(TRestActionButton* aChecked, TRestActionButton* aPartner) {
    aChecked->SetChecked(true);
    aPartner->SetChecked(false);
}

// Every order starts from the safe choices: nothing back into stock, no corrective order.
void TFormOrderStornoSelector::SetOrder(const TDataOrder* aOrder) {
    // Only the pointer is kept, so the order must outlive the dialog's use because the confirm
    // click reads it. A null order leaves the title without a number and makes the click do
    // nothing.
    fOrder = aOrder;
    Pair(BtnWarehouseNO, BtnWarehouseYES);
    Pair(BtnRepairOrderNO, BtnRepairOrderYES);
    LabelTitle->setText(QStringLiteral("Storno objednávky #") +
                        (aOrder ? QString::number(aOrder->ID) : QString()));
}

// Sends the cancellation with the current stock choice; the corrective order is tried only after
// the server has reported success.
void TFormOrderStornoSelector::BtnCreateStornoClick() {
    if (!fOrder)
        return;
    // Only the YES key decides; the NO key's state is not read here.
    const bool toWareHouse = BtnWarehouseYES->Checked();
    Log(QStringLiteral("Storno objednávky ") + QString::number(fOrder->ID) +
        (toWareHouse ? QStringLiteral(" - naskladněno ANO") : QStringLiteral(" - naskladněno NE")));
    TClientRequestOrders request;
    // A refusal or a lost connection is told and the dialog stays: the order is not cancelled.
    if (!request.ExecuteStornoOrder(fOrder->ID, GetUser().ID, toWareHouse)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (!request.Response.Status) {
        Chyba(request.Response.ErrorMessage);
        return;
    }
    // The cancellation already stands at this point, so a failed corrective order is reported but
    // the dialog is still accepted.
    if (BtnRepairOrderYES->Checked()) {
        const TRepairResult repair = CreateRepairDesk(*fOrder, GetUser().ID);
        if (repair.Done)
            Zprava(QStringLiteral("Položky objednávky jsou na otevřeném stole ") + repair.DeskName);
        else
            Chyba(QStringLiteral("Objednávka je stornována, ale opravnou objednávku se nepodařilo "
                                 "vytvořit: ") +
                  repair.Error);
    }
    accept();
}

void TFormOrderStornoSelector::showEvent(QShowEvent* aEvent) {
    // Centred on the main window, the first owner of the windows it is shown over.
    const QWidget* over = parentWidget();
    while (over && over->parentWidget())
        over = over->parentWidget();
    // Without any parent it falls back to the free area of its own screen. With neither, the rect
    // is invalid and the dialog is not moved.
    const QRect area = over ? over->geometry() : screen() ? screen()->availableGeometry() : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(aEvent);
}
