/*
 * Runs the payment dialog for one table. The left column picks the payment method, the way of
 * consumption and note printing; the middle shows fOwnBill, loaded from the source's desk; the
 * right keypad takes the amount received. Changes to the bill, the keypad and the consumption
 * choice all end in RefreshValue, which redraws the total and what is left. "Uhradit" first lets
 * TakePart record part of the payment in fSplit. Otherwise the source closes the order on the
 * server at fOwnBill's revision, and only on success is the receipt printed, the cash drawer
 * opened and the dialog accepted.
 */
#include "dialogs/payment/FormOrderChoicePayment.h"

#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "dialogs/payment/PaymentAmounts.h"
#include "prints/OrderTicket.h"
#include "prints/escpos/CashDrawer.h"
#include "records/DataUser.h"
#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/buttons/ChoiceKey.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculatorMini.h"
#include "screens/order/FrameOrder.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

TFormOrderChoicePayment::TFormOrderChoicePayment(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog), fOwnOperations(fOwnBill, {}) {
    setObjectName(QStringLiteral("FormOrderChoicePayment"));
    setWindowTitle(QStringLiteral("Platba"));
    // Every geometry below is in absolute pixels within this size; for example, the side strips
    // start at x 787 = 795 - 8.
    setFixedSize(795, 742);
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));
    CreateHeader();

    Caption(QStringLiteral("Způsob úhrady :"), 22, 118, 27);
    // The choice keys sit 67 pixels apart: 164, 231, 298, 365.
    ButtonPlatbaHotove =
        ChoiceKey(QStringLiteral("ButtonPlatbaHotove"), QStringLiteral("Hotově"), 164);
    ButtonPlatbaKartou =
        ChoiceKey(QStringLiteral("ButtonPlatbaKartou"), QStringLiteral("Platební kartou"), 231);
    ButtonPlatbaStravenkami =
        ChoiceKey(QStringLiteral("ButtonPlatbaStravenkami"), QStringLiteral("Stravenkami"), 298);
    ButtonPlatbaUcetPodniku =
        ChoiceKey(QStringLiteral("ButtonPlatbaUcetPodniku"), QStringLiteral("Účet podniku"), 365);
    Caption(QStringLiteral("Způsob odběru :"), 22, 435, 27);
    ButtonOdberNaProvozovne =
        ChoiceKey(QStringLiteral("ButtonOdberNaProvozovne"), QStringLiteral("Na provozovně"), 481);
    ButtonOdberSsebou =
        ChoiceKey(QStringLiteral("ButtonOdberSsebou"), QStringLiteral("S sebou / rozvoz"), 548);
    Caption(QStringLiteral("Poznámka :"), 22, 609, 27);
    ButtonPrintNote =
        ChoiceKey(QStringLiteral("ButtonPrintNote"), QStringLiteral("Tisknout na lístek"), 655);

    Caption(QStringLiteral("Přehled účtu :"), 222, 118, 27);
    FrameOrder = new TFrameOrder(this);
    FrameOrder->setObjectName(QStringLiteral("FrameOrder"));
    FrameOrder->setGeometry(222, 164, 307, 563);
    FrameOrder->SetBill(&fOwnBill);
    // Any change of the bill's content redraws the amounts.
    connect(&fOwnBill, &TBill::ContentChanged, this, &TFormOrderChoicePayment::RefreshValue);
    // Checking items puts GetSumPrizes(true) into the to-pay label, while RefreshValue uses
    // GetSumPrizes(false).
    connect(FrameOrder, &TFrameOrder::CheckedChanged, this,
            [this] { SetSumToPay(FrameOrder->GetSumPrizes(true)); });

    Caption(QStringLiteral("Přijatá částka :"), 544, 118, 27);
    FrameCalculator = new TFrameCalculatorMini(this);
    FrameCalculator->setObjectName(QStringLiteral("FrameCalculator"));
    FrameCalculator->setGeometry(544, 164, 234, 423);
    connect(FrameCalculator, &TFrameCalculatorMini::ValueChanged, this,
            &TFormOrderChoicePayment::RefreshValue);

    Caption(QStringLiteral("Celkem :"), 544, 595, 27);
    LabelCelkem = Caption(QStringLiteral("0 Kč"), 680, 595, 27);
    LabelCelkem->setObjectName(QStringLiteral("LabelCelkem"));
    Label4 = Caption(QStringLiteral("K úhradě :"), 544, 630, 27);
    Label4->setObjectName(QStringLiteral("Label4"));
    LabelKUhrade = Caption(QStringLiteral("0 Kč"), 680, 630, 27);
    LabelKUhrade->setObjectName(QStringLiteral("LabelKUhrade"));

    ButtonPlatba = new TRestActionButton(this);
    ButtonPlatba->setObjectName(QStringLiteral("ButtonPlatba"));
    ButtonPlatba->setText(QStringLiteral("Uhradit"));
    ButtonPlatba->SetBackColor(Palette::kCommit);
    ButtonPlatba->SetFontColor(Qt::white);
    ButtonPlatba->setFont(DosisFont(19, true));
    ButtonPlatba->setGeometry(544, 670, 239, 61);
    connect(ButtonPlatba, &QAbstractButton::clicked, this,
            &TFormOrderChoicePayment::ButtonPlatbaClick);

    for (TRestActionButton* key :
         {ButtonPlatbaHotove, ButtonPlatbaKartou, ButtonPlatbaStravenkami, ButtonPlatbaUcetPodniku})
        connect(key, &QAbstractButton::clicked, this, [this, key] { VolbaPlatby(key); });
    for (TRestActionButton* key : {ButtonOdberNaProvozovne, ButtonOdberSsebou})
        connect(key, &QAbstractButton::clicked, this, [this, key] { VolbaOdberu(key); });
    // The note key toggles on its own and belongs to no group.
    connect(ButtonPrintNote, &QAbstractButton::clicked, this,
            [this] { ButtonPrintNote->SetChecked(!ButtonPrintNote->Checked()); });

    // Start with cash and on-premises; VolbaOdberu also prices the bill and redraws the amounts.
    VolbaPlatby(ButtonPlatbaHotove);
    VolbaOdberu(ButtonOdberNaProvozovne);
}

TFormOrderChoicePayment::~TFormOrderChoicePayment() = default;

void TFormOrderChoicePayment::CreateHeader() {
    Panel1 = new QFrame(this);
    new THeaderDrag(*Panel1); // dragging the header moves the window
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 795, 105);
    Panel1->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
    auto* title = new QLabel(QStringLiteral("Platba"), Panel1);
    title->setFont(DosisFont(33));
    title->setGeometry(110, 30, 300, 45);
    ButtonStorno = new TRestActionButton(Panel1);
    ButtonStorno->setObjectName(QStringLiteral("ButtonStorno"));
    ButtonStorno->setText(QStringLiteral("Zrušit"));
    ButtonStorno->SetBackColor(Palette::kClose);
    ButtonStorno->SetFontColor(Qt::white);
    ButtonStorno->setFont(DosisFont(16));
    // Right edge with an 8-pixel margin: x = 795 - 89 - 8 = 698.
    ButtonStorno->setGeometry(795 - 89 - 8, 8, 89, 90);
    connect(ButtonStorno, &QAbstractButton::clicked, this, &QDialog::reject);
    ButtonRozdelitUcet = new TRestActionButton(Panel1);
    ButtonRozdelitUcet->setObjectName(QStringLiteral("ButtonRozdelitUcet"));
    ButtonRozdelitUcet->setText(QStringLiteral("Rozdělit účet"));
    ButtonRozdelitUcet->SetBackColor(Palette::kKey);
    ButtonRozdelitUcet->SetFontColor(Qt::white);
    ButtonRozdelitUcet->setFont(DosisFont(16));
    // Left of Zrušit with the same margin: 698 - 8 - 110 = 580.
    ButtonRozdelitUcet->setGeometry(ButtonStorno->x() - 8 - 110, 8, 110, 90);
    connect(ButtonRozdelitUcet, &QAbstractButton::clicked, this, [this] {
        // Set before reject, so the caller can tell a split request from a plain cancel through
        // SplitAsked.
        fSplitAsked = true;
        reject();
    });
    LabelParts = new QLabel(Panel1);
    LabelParts->setObjectName(QStringLiteral("LabelParts"));
    LabelParts->setFont(DosisFont(16));
    LabelParts->setStyleSheet(QStringLiteral("color:white"));
    LabelParts->setWordWrap(true);
    // Fills the gap up to Rozdělit účet: 580 - 8 - 290 = 282 pixels wide.
    LabelParts->setGeometry(290, 8, ButtonRozdelitUcet->x() - 8 - 290, 90);
    // The orange strips framing the other three sides.
    for (const QRect& strip :
         {QRect(0, 105, 8, 637), QRect(787, 105, 8, 637), QRect(0, 734, 795, 8)}) {
        auto* frame = new QFrame(this);
        frame->setGeometry(strip);
        frame->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
    }
}

TRestActionButton* TFormOrderChoicePayment::ChoiceKey(const QString& aName, const QString& aCaption,
                                                      int aTop) {
    // Every choice key is 188 by 61 pixels at x 22.
    return NewChoiceKey(this, aName, aCaption, QRect(22, aTop, 188, 61));
}

QLabel* TFormOrderChoicePayment::Caption(const QString& aText, int aLeft, int aTop,
                                         int aPixelSize) {
    auto* label = new QLabel(aText, this);
    label->setFont(DosisFont(aPixelSize));
    label->move(aLeft, aTop);
    // The label sizes itself to its text, so only the top-left corner is given.
    label->adjustSize();
    return label;
}

void TFormOrderChoicePayment::ClearForm() {
    // Drops the previous table first, so the defaults below price an empty bill.
    fOwnBill.SetDesk(nullptr);
    FrameCalculator->ClearFrame();
    FrameCalculator->SetDefaultValue(0);
    FrameCalculator->SetTemplateToPayment();
    SetFormEnabled(true);
    VolbaPlatby(ButtonPlatbaHotove);
    VolbaOdberu(ButtonOdberNaProvozovne);
    // Účet podniku is open only to managers.
    ButtonPlatbaUcetPodniku->setEnabled(GetUser().IsManager);
    ButtonPrintNote->SetChecked(false);
    fSplitAsked = false;
    // The parts of a previous payment must not carry over to the next table.
    fSplit.Clear();
    ShowParts();
}

bool TFormOrderChoicePayment::SetOrderItems(TDeskOperations& aSource, bool aTransferSide) {
    SourceFrame = &aSource;
    fSourceIsTransfer = aTransferSide;
    // A side of the transfer window is itself a split in progress.
    ButtonRozdelitUcet->setVisible(!aTransferSide);
    FrameOrder->SetFont(GetLocalSeting(QStringLiteral("FontName"), QStringLiteral("Dosis-Medium")),
                        12);
    // The bill as the server holds it now: what "Uhradit" pays, at this revision.
    fOwnOperations.SetDesk(aSource.GetDesk());
    // Priced with the current consumption choice before the amounts are drawn.
    fOwnBill.PriceAll(ButtonOdberSsebou->Checked());
    FrameOrder->SetDisableChecking();
    RefreshValue();
    // An empty bill gives false.
    return !fOwnBill.IsEmpty();
}

QString TFormOrderChoicePayment::GetPaymentMethod() const {
    // Hotově is not passed; it is the case where the other three keys are unchecked, as
    // VolbaPlatby keeps exactly one key of the group checked.
    return PaymentMethodName(ButtonPlatbaKartou->Checked(), ButtonPlatbaStravenkami->Checked(),
                             ButtonPlatbaUcetPodniku->Checked());
}

QString TFormOrderChoicePayment::GetOrderType() const {
    return OrderTypeName(ButtonOdberSsebou->Checked());
}

bool TFormOrderChoicePayment::GetPrintNote() const {
    return ButtonPrintNote->Checked();
}

const TDataOrder* TFormOrderChoicePayment::GetLastOrder() const {
    // Null without a source; otherwise the order the source closed last.
    return SourceFrame ? &SourceFrame->LastOrder() : nullptr;
}

void TFormOrderChoicePayment::SetSumToPay(Extended aPrize) {
    // Rounded to even before it is shown.
    LabelKUhrade->setText(FloatToStr(RoundToEven(aPrize)) + QStringLiteral(" Kč"));
    LabelKUhrade->adjustSize();
}

void TFormOrderChoicePayment::VolbaPlatby(TRestActionButton* aSender) {
    for (TRestActionButton* key :
         {ButtonPlatbaHotove, ButtonPlatbaKartou, ButtonPlatbaStravenkami, ButtonPlatbaUcetPodniku})
        key->SetChecked(key == aSender);
}

void TFormOrderChoicePayment::VolbaOdberu(TRestActionButton* aSender) {
    for (TRestActionButton* key : {ButtonOdberNaProvozovne, ButtonOdberSsebou})
        key->SetChecked(key == aSender);
    // Reprices the whole bill with the new takeaway state, then redraws the amounts.
    fOwnBill.PriceAll(ButtonOdberSsebou->Checked());
    RefreshValue();
}

void TFormOrderChoicePayment::RefreshValue() {
    // With a sum of 500, parts of 200 already taken and 100 keyed, the amounts are computed over
    // 300 and 100.
    const Extended sum = FrameOrder->GetSumPrizes(false);
    // After a part of a split payment, what is received pays what is left.
    const TPaymentAmounts amounts =
        ComputePaymentAmounts(sum - fSplit.TakenSum(), FrameCalculator->GetCount());
    Label4->setText(amounts.RestCaption);
    Label4->adjustSize();
    // Celkem is the full total, computed with nothing received.
    LabelCelkem->setText(DisplayPrice(ComputePaymentAmounts(sum, 0).Total));
    LabelCelkem->adjustSize();
    // Label4's caption changes with the case, so the amount is moved to 8 pixels past its new
    // right edge.
    LabelKUhrade->move(Label4->geometry().right() + 1 + 8, LabelKUhrade->y());
    LabelKUhrade->setText(DisplayPrice(amounts.Rest));
    LabelKUhrade->adjustSize();
}

void TFormOrderChoicePayment::SetFormEnabled(bool aValue) {
    // Panel1 is a direct child, so the loop also sets it; its two buttons are set explicitly and
    // the panel itself is enabled again, leaving only those buttons to follow aValue.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(aValue);
    // While ButtonStorno is disabled, closeEvent refuses to close the dialog.
    ButtonStorno->setEnabled(aValue);
    ButtonRozdelitUcet->setEnabled(aValue);
    Panel1->setEnabled(true);
    // Enabling the form again must not open Účet podniku to a user who is not a manager.
    if (aValue)
        ButtonPlatbaUcetPodniku->setEnabled(GetUser().IsManager);
}

bool TFormOrderChoicePayment::TakePart() {
    const Extended received = FrameCalculator->GetCount();
    const Extended total = fOwnBill.GetFullPrice();
    // False here lets ButtonPlatbaClick pay the whole rest now.
    if (!fSplit.IsPart(total, received))
        return false;
    const QString method = GetPaymentMethod();
    const Extended rest = fSplit.Rest(total);
    const QString question = QStringLiteral("Přijato ") + PaidByText(method).toLower() + u' ' +
                             DisplayPrice(received) + QStringLiteral(" z ") + DisplayPrice(rest) +
                             QStringLiteral(". Doplatit zbývajících ") +
                             DisplayPrice(rest - received) + QStringLiteral(" jiným způsobem?");
    // No: back to the amount, to correct it.
    if (MessageBox::Confirm(this, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return true;
    // Recorded only after the waiter confirms; the keypad then starts from zero for the rest.
    fSplit.Take(method, received);
    FrameCalculator->ClearFrame();
    FrameCalculator->SetDefaultValue(0);
    FrameCalculator->SetTemplateToPayment();
    // The rest is paid another way: the next method is chosen already.
    VolbaPlatby(method == u"CASH" ? ButtonPlatbaKartou : ButtonPlatbaHotove);
    ShowParts();
    RefreshValue();
    return true;
}

void TFormOrderChoicePayment::ShowParts() {
    QStringList parts;
    for (const TPaymentPart& part : fSplit.Taken())
        parts << PaidByText(part.Method) + u' ' + DisplayPrice(part.Amount);
    LabelParts->setText(parts.isEmpty() ? QString()
                                        : QStringLiteral("Přijato: ") + parts.join(u", "));
    // The parts are of this total: it no longer changes with the way of consumption.
    ButtonOdberNaProvozovne->setEnabled(!fSplit.Started());
    ButtonOdberSsebou->setEnabled(!fSplit.Started());
}

void TFormOrderChoicePayment::ButtonPlatbaClick() {
    if (TakePart())
        return;
    // With no parts, the method on the keys pays everything; otherwise the first part's method
    // names the payment.
    const TPaymentParts parts = fSplit.Finish(fOwnBill.GetFullPrice(), GetPaymentMethod());
    TPaymentChoice payment{parts.empty() ? GetPaymentMethod() : parts.front().Method,
                           GetOrderType(), parts};
    // Disabling the form also disables Zrušit, so closeEvent refuses to close the dialog while the
    // payment runs.
    SetFormEnabled(false);
    Log(QStringLiteral("Platba: zahájení!"));
    // Both desk IDs are read before CloseOrder and compared after it, to decide whether the main
    // bill returns to its startup table.
    const int sourceDeskID = SourceFrame && SourceFrame->GetDesk() ? SourceFrame->GetDesk()->ID : 0;
    const TDeskOperations* main = fHooks.MainBill;
    const int mainDeskID = main && main->GetDesk() ? main->GetDesk()->ID : 0;
    Log(QStringLiteral("Platba: ve zdrojovém formuláři zavírám objednávku"));
    bool paid = false;
    // An exception is logged and handled as a payment that did not happen.
    try {
        if (SourceFrame)
            paid = SourceFrame->CloseOrder(!fSourceIsTransfer, payment, fOwnBill.Revision());
    } catch (const std::exception& e) {
        Log(QStringLiteral("Platba: CHYBA: ") + QString::fromUtf8(e.what()));
    }
    if (!paid) {
        // No order was created: nothing is printed and the table stays to be paid. When
        // another terminal changed it, the bill shows it as it is now, to be paid again.
        Log(QStringLiteral("Platba: objednávka nebyla vytvořena, stůl zůstává k úhradě"));
        fOwnOperations.RefreshSez();
        SetFormEnabled(true);
        // The parts were of the bill as it was: the payment is taken again.
        fSplit.Clear();
        ShowParts();
        RefreshValue();
        return;
    }
    // Closing the table on the map happens only when EnableMap is set and a hook was given.
    if (GetLocalSeting(QStringLiteral("EnableMap"), false) && fHooks.CloseTable)
        fHooks.CloseTable();
    const TDataOrder* order = GetLastOrder();
    // A non-empty EETMessage is shown to the waiter through Chyba.
    if (order && !order->EETMessage.isEmpty())
        Chyba(order->EETMessage);
    Log(QStringLiteral("Platba: tisknu poslední objednávku"));
    try {
        // paid can be true only with SourceFrame set, so the order here is the source's last
        // order.
        Print(*order);
    } catch (const std::exception& e) {
        Log(QStringLiteral("Platba: CHYBA: ") + QString::fromUtf8(e.what()));
    }
    // One cash part is enough: 200 by card and 300 in cash still opens the drawer for CASH.
    const bool cashTaken =
        std::any_of(payment.Parts.begin(), payment.Parts.end(),
                    [](const TPaymentPart& part) { return part.Method == u"CASH"; });
    OpenCashDrawerAfterPayment(cashTaken ? QStringLiteral("CASH") : payment.PaymentMethod);
    if (main && sourceDeskID == mainDeskID)
        fHooks.MainBill->SetStartupDesk();
    // Reset before done, so a reused dialog starts with no table and no parts.
    fOwnBill.SetDesk(nullptr);
    fSplit.Clear();
    ShowParts();
    SetFormEnabled(true);
    Log(QStringLiteral("Platba: zahájení zavírám formulář platby"));
    done(QDialog::Accepted);
    Log(QStringLiteral("Platba: konec"));
}

// The order as the server stored it: its lines, prices, discounts, number and total, so
// that the receipt, the stored order and the cash taken agree.
void TFormOrderChoicePayment::Print(const TDataOrder& aOrder) {
    // A receipt of its own: a reprint through the shared module may run meanwhile.
    TDataModuleOrderTicket ticket;
    // The note flag is taken from ButtonPrintNote at the moment of printing.
    ticket.PrintNoteOnTicket = GetPrintNote();
    ticket.PrintClosedOrder(aOrder);
}

void TFormOrderChoicePayment::showEvent(QShowEvent* aEvent) {
    // The header buttons keep an 8-pixel right margin for the current width.
    ButtonStorno->move(width() - ButtonStorno->width() - 8, ButtonStorno->y());
    ButtonRozdelitUcet->move(ButtonStorno->x() - 8 - ButtonRozdelitUcet->width(),
                             ButtonRozdelitUcet->y());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(aEvent);
}

void TFormOrderChoicePayment::closeEvent(QCloseEvent* aEvent) {
    // Closing is allowed only while Zrušit is enabled, which SetFormEnabled(false) prevents during
    // a payment.
    if (ButtonStorno->isEnabled())
        aEvent->accept();
    else
        aEvent->ignore();
}
