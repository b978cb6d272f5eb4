#include "backoffice/closing/FormOrdersDeadline.h"

#include "api/ClientRequestOrders.h"
#include "backoffice/Timeline.h"
#include "backoffice/closing/CurrencyText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "prints/OrdersDeadlineSlipTicket.h"
#include "prints/OrdersDeadlineTicket.h"
#include "prints/TicketCounts.h"
#include "records/DataUser.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 620;
// Height of the top panel; a press must start above it for mouseMoveEvent to drag the window.
constexpr int kTopHeight = 105;
// Width of the right strip; resizeEvent keeps the keys this plus 8 pixels in from the right edge.
constexpr int kBorder = 8;
// Text of every sum label until the server's sums arrive; ClearForm puts it back.
const QString kUnknown = QStringLiteral("??");
// Caption of the confirm key; ClearForm and ReleaseButtons restore it after it showed the working
// text.
const QString kConfirm = QStringLiteral("Potvrdit uzávěrku");
// The server's own message is shown only for an error with this code, and only on a closing that
// was sent.
constexpr int kManagerRequiredCode = 1023;

TRestActionButton* Key(QWidget* aParent, const QString& aName, const QString& aCaption,
                       const QColor& aColor) {
    return NewActionKey(aParent, aName, aCaption, aColor, DosisFont(18));
}

} // namespace

// fTimeline keeps a reference, so the timeline passed in must outlive the dialog; aLogout may be
// empty and is checked before it is called.
TFormOrdersDeadline::TFormOrdersDeadline(TTimeline& aTimeline, std::function<void()> aLogout,
                                         QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog), fTimeline(aTimeline),
      fLogout(std::move(aLogout)) {
    setObjectName(QStringLiteral("FormOrdersDeadline"));
    setWindowTitle(QStringLiteral("Uzávěrka"));
    resize(kWidth, kHeight);
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));

    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setStyleSheet(Palette::Css(QStringLiteral("background:{manager}")));
    auto* title = new QLabel(QStringLiteral("Uzávěrka"), PanelTop);
    title->setFont(DosisFont(33));
    title->setGeometry(24, 30, 400, 45);
    ButtonClose = Key(PanelTop, QStringLiteral("ButtonClose"), QStringLiteral("Zavřít uzávěrku"),
                      Palette::kManagerClose);
    ButtonClose->resize(120, 90);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::reject);
    PanelRight = new QFrame(this);
    PanelRight->setStyleSheet(Palette::Css(QStringLiteral("background:{manager}")));

    auto* heading = new QLabel(QStringLiteral("Náhled stavu uzávěrky"), this);
    heading->setFont(DosisFont(24));
    heading->setGeometry(24, kTopHeight + 12, 500, 34);

    auto* sums = new QWidget(this);
    sums->setGeometry(24, kTopHeight + 56, 420, kHeight - kTopHeight - 72);
    auto* grid = new QGridLayout(sums);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto row = [&](const QString& aName, const QString& aCaption) {
        const int at = grid->rowCount();
        auto* caption = new QLabel(aCaption, sums);
        caption->setFont(DosisFont(18));
        auto* value = new QLabel(kUnknown, sums);
        value->setObjectName(aName);
        value->setFont(DosisFont(18));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, at, 0);
        grid->addWidget(value, at, 1);
        return value;
    };
    LabelSumCash = row(QStringLiteral("LabelSumCash"), QStringLiteral("Hotově :"));
    LabelSumCreditCard =
        row(QStringLiteral("LabelSumCreditCard"), QStringLiteral("Platební kartou :"));
    LabelSumFoodVouchers =
        row(QStringLiteral("LabelSumFoodVouchers"), QStringLiteral("Stravenky :"));
    LabelSumGratis = row(QStringLiteral("LabelSumGratis"), QStringLiteral("Na účet podniku :"));
    LabelSumComplete = row(QStringLiteral("LabelSumComplete"), QStringLiteral("Celkem :"));
    LabelSumDeliveryNormal =
        row(QStringLiteral("LabelSumDeliveryNormal"), QStringLiteral("Na místě :"));
    LabelSumDeliveryTakeAway =
        row(QStringLiteral("LabelSumDeliveryTakeAway"), QStringLiteral("S sebou / rozvoz :"));
    LabelSumNotClosed =
        row(QStringLiteral("LabelSumNotClosed"), QStringLiteral("Neuzavřené účty :"));
    LabelSumStornoCount =
        row(QStringLiteral("LabelSumStornoCount"), QStringLiteral("Storno celkem :"));
    LabelSumStorno = row(QStringLiteral("LabelSumStorno"), QStringLiteral("Storna hodnota :"));

    ButtonPrintSlipTicket = Key(this, QStringLiteral("ButtonPrintSlipTicket"),
                                QStringLiteral("Tisknout pouze výčetku"), Palette::kManager);
    // The key breaks its caption at spaces: narrow enough for "výčetku" to go below.
    ButtonPrintSlipTicket->resize(150, 90);
    connect(ButtonPrintSlipTicket, &QAbstractButton::clicked, this,
            &TFormOrdersDeadline::ButtonPrintSlipTicketClick);
    ButtonCloseOrders = Key(this, QStringLiteral("ButtonCloseOrders"), kConfirm, Palette::kConfirm);
    ButtonCloseOrders->resize(220, 90);
    connect(ButtonCloseOrders, &QAbstractButton::clicked, this,
            &TFormOrdersDeadline::ButtonCloseOrdersClick);
    ClearForm();
}

TFormOrdersDeadline::~TFormOrdersDeadline() = default;

// Resets the window to its state before any answer, so a reused dialog shows no sums from an
// earlier opening.
void TFormOrdersDeadline::ClearForm() {
    for (QLabel* label : {LabelSumCash, LabelSumCreditCard, LabelSumFoodVouchers, LabelSumGratis,
                          LabelSumComplete, LabelSumDeliveryNormal, LabelSumDeliveryTakeAway,
                          LabelSumNotClosed, LabelSumStornoCount, LabelSumStorno})
        label->setText(kUnknown);
    ButtonCloseOrders->setText(kConfirm);
    ButtonCloseOrders->setEnabled(true);
    ButtonCloseOrders->hide();
    ButtonClose->setEnabled(true);
    // The tally ticket prints only sums the window shows.
    fSumsShown = false;
    ButtonPrintSlipTicket->setEnabled(false);
    // fSums itself is kept, but while fSumsShown is false it is not printed as a slip.
    fStornoItems.clear();
}

void TFormOrdersDeadline::FormActivate() {
    TClientRequestOrders request;
    if (!request.ExecuteSumOrdersToByClose())
        return; // not sent: the labels keep "??" and the day cannot be confirmed
    // The server answered with a failure: its message is shown, and no sums or keys change.
    if (!request.Response.Status) {
        Chyba(request.Response.ErrorMessage);
        return;
    }
    TakeSums(request);
    // These are enabled only after the sums are stored, so the slip prints sums from a server
    // answer and the confirmation states them.
    ButtonPrintSlipTicket->setEnabled(true);
    ButtonCloseOrders->show();
}

// Each cancellation of the answer goes into a new TDataStorno filled by Assign and owned by
// fStornoItems, so the list stays valid after the caller's local request is gone; a missing
// StornoItems list leaves it empty.
void TFormOrdersDeadline::TakeSums(const TClientRequestOrders& aAnswer) {
    fSums = aAnswer.Response;
    fStornoItems.clear();
    if (aAnswer.Response.StornoItems)
        for (const auto& item : *aAnswer.Response.StornoItems) {
            auto copy = std::make_unique<TDataStorno>();
            copy->Assign(item.get());
            fStornoItems.push_back(std::move(copy));
        }
    fSumsShown = true;
    ShowSums();
}

void TFormOrdersDeadline::ShowSums() {
    LabelSumCash->setText(DisplayPrice(fSums.SumCash));
    LabelSumCreditCard->setText(DisplayPrice(fSums.SumCreditCard));
    LabelSumFoodVouchers->setText(DisplayPrice(fSums.SumFoodVouchers));
    LabelSumGratis->setText(DisplayPrice(fSums.SumGratis));
    LabelSumComplete->setText(DisplayPrice(fSums.SumComplete));
    LabelSumDeliveryNormal->setText(DisplayPrice(fSums.SumDeliveryNormal));
    LabelSumDeliveryTakeAway->setText(DisplayPrice(fSums.SumDeliveryTakeAway));
    LabelSumNotClosed->setText(DisplayPrice(fSums.SumNotPayed));
    LabelSumStornoCount->setText(DisplayCounts(fSums.SumStornoCount));
    LabelSumStorno->setText(DisplayPrice(fSums.SumStorno));
}

void TFormOrdersDeadline::ButtonPrintSlipTicketClick() {
    if (fSumsShown)
        PrintSlip();
}

// The slip module comes by reference from a getter, so it is cleared first; then the total, cash,
// card and voucher sums are set in that order and printed.
void TFormOrdersDeadline::PrintSlip() {
    TDataModuleOrdersDeadlineSlipTicket& slip = GetDataModuleOrdersDeadlineSlipTicket();
    slip.Clear();
    slip.SetValues(fSums.SumComplete, fSums.SumCash, fSums.SumCreditCard, fSums.SumFoodVouchers);
    slip.Print();
}

void TFormOrdersDeadline::ButtonCloseOrdersClick() {
    // The question states the total of the sums on screen; any answer but Yes changes nothing.
    if (MessageBox::Confirm(this,
                            QStringLiteral("Opravdu uzavřít směnu? Celkem ") +
                                DisplayPrice(fSums.SumComplete),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Both keys are locked while the request runs; ReleaseButtons unlocks them on failure, and
    // success closes the window.
    ButtonCloseOrders->setText(QStringLiteral("Pracuji..."));
    ButtonCloseOrders->setEnabled(false);
    ButtonClose->setEnabled(false);

    TClientRequestOrders request;
    const bool sent = request.ExecuteCloseNewOrders(
        GetUser().ID, GetLocalSetingBool(QStringLiteral("DeadlineManagersOnly")));
    if (!sent || !request.Response.Status) {
        // Nothing was closed: the kitchen numbering and the timeline stay as they are.
        Log(QStringLiteral("Uzávěrka nebyla potvrzena: ") + request.Response.ErrorMessage);
        // A failure to send, or any other server error, shows the online-only text instead of the
        // server's message.
        Chyba(sent && request.Response.ErrorCode == kManagerRequiredCode
                  ? request.Response.ErrorMessage
                  : QStringLiteral("Potvrzení uzávěrky je možné provádět pouze online"));
        ReleaseButtons();
        return;
    }
    // What was closed, which may be more than the window showed: that is what prints.
    TakeSums(request);
    // The timeline entry and the reset of BonNumber to 0 happen only after the server confirmed
    // the closing.
    fTimeline.Add(QStringLiteral("Vytvořená uzávěrka"));
    SetLocalSeting(QStringLiteral("BonNumber"), 0);

    // A failed print is logged by its module and does not undo the closing.
    TDataModuleOrdersDeadlineTicket& ticket = GetDataModuleOrdersDeadlineTicket();
    // The ticket gets the cancellations and sums that TakeSums just took from the closing answer.
    ticket.SetItems(fStornoItems);
    ticket.SetValues(fSums);
    ticket.Print();
    TicketCounts::Reset();
    // The optional slip is printed from the closing's sums, since fSums was replaced above.
    if (GetLocalSeting(QStringLiteral("PrintWithSlip"), false))
        PrintSlip();

    accept();
    if (GetLocalSeting(QStringLiteral("LogoutAfterDeadline"), false) && fLogout)
        fLogout();
}

// Undoes the locking done in ButtonCloseOrdersClick; the slip key and the visible confirm key stay
// as they were.
void TFormOrdersDeadline::ReleaseButtons() {
    ButtonCloseOrders->setText(kConfirm);
    ButtonCloseOrders->setEnabled(true);
    ButtonClose->setEnabled(true);
}

// Lays out from the current size. At 720 × 620 the top panel is 720 × 105, the strip sits at x
// 712, the close key at (592, 8), the confirm key at (484, 514) and the slip key above it at (554,
// 416).
void TFormOrdersDeadline::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    const int w = width();
    const int h = height();
    PanelTop->setGeometry(0, 0, w, kTopHeight);
    PanelRight->setGeometry(w - kBorder, kTopHeight, kBorder, h - kTopHeight);
    ButtonClose->move(w - ButtonClose->width() - 8, 8);
    const int right = w - 8 - kBorder;
    ButtonCloseOrders->move(right - ButtonCloseOrders->width(),
                            h - ButtonCloseOrders->height() - 16);
    ButtonPrintSlipTicket->move(right - ButtonPrintSlipTicket->width(),
                                ButtonCloseOrders->y() - ButtonPrintSlipTicket->height() - 8);
}

void TFormOrdersDeadline::mousePressEvent(QMouseEvent* aEvent) {
    // The press point in window coordinates; mouseMoveEvent tests it and moves the window by the
    // cursor's offset from it.
    fDragStart = aEvent->position().toPoint();
    QDialog::mousePressEvent(aEvent);
}

// Moving by the cursor's offset from the press point keeps that point under the cursor; a press
// that starts below kTopHeight never drags.
void TFormOrdersDeadline::mouseMoveEvent(QMouseEvent* aEvent) {
    // Dragging the top panel moves the window.
    if ((aEvent->buttons() & Qt::LeftButton) && fDragStart.y() < kTopHeight)
        move(pos() + aEvent->position().toPoint() - fDragStart);
    QDialog::mouseMoveEvent(aEvent);
}
