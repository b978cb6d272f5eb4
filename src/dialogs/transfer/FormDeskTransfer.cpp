/*
 * Runs a full-window dialog for moving bill items between two open tables. Each side pairs a
 * TDeskOperations over its own TBill with an order frame, a summary and a table chooser; a shared
 * calculator between the sides supplies the count and the table actions. PrepareShow picks the
 * starting tables and ClearFrame resets the sides; a move key on one side calls Move toward the
 * other, and closing reports through the hooks whether anything moved. FormResize lays everything
 * out from the width on every show and resize.
 */
#include "dialogs/transfer/FormDeskTransfer.h"

#include "api/ClientRequestDesks.h"
#include "core/SupportLibrary.h"
#include "core/ViewSettings.h"
#include "orders/DataOrderItem.h"
#include "records/DataUser.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameDeskOpened.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/ClickableLabel.h"
#include "screens/summary/FrameOrderSummary.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// Count passed by the move-all keys in place of the calculator's count.
constexpr Extended kWholeLine = 999999;
constexpr int kTop = 70;
constexpr int kKeypadMaxWidth = 327;

int RoundInt(Extended aValue) {
    return static_cast<int>(RoundToEven(aValue));
}

} // namespace

namespace {

// Each side gets only the timeline and ticket hooks; paying, closing and the moved notice stay
// with the form.
TDeskHooks SideHooks(const TTransferHooks& aHooks) {
    TDeskHooks hooks;
    hooks.AddTimeline = aHooks.AddTimeline;
    hooks.TicketsAfterPayment = aHooks.TicketsAfterPayment;
    return hooks;
}

} // namespace

// The sides bind to fLeftBill and fRightBill and read fHooks during construction, so those members
// are used here before the body runs.
TFormDeskTransfer::TFormDeskTransfer(TTransferHooks aHooks, QWidget* aParent)
    : QDialog(aParent), fHooks(std::move(aHooks)), fLeft(fLeftBill, SideHooks(fHooks)),
      fRight(fRightBill, SideHooks(fHooks)) {
    setObjectName(QStringLiteral("FormDeskTransfer"));
    setWindowTitle(QStringLiteral("Přesuny položek mezi stoly"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(Palette::Css(
        QStringLiteral("TFormDeskTransfer{background:{window}} "
                       "#PanelChoiceLeft,#PanelChoiceRight{background:#403236} "
                       "#PanelChoiceLeft>QLabel,#PanelChoiceRight>QLabel{color:white}")));
    // Needed for the style sheet background to paint on this QDialog subclass.
    setAttribute(Qt::WA_StyledBackground);
    PanelChoiceLeft = MakeChoicePanel(QStringLiteral("PanelChoiceLeft"), LabelDeskLeftName, true);
    PanelChoiceRight =
        MakeChoicePanel(QStringLiteral("PanelChoiceRight"), LabelDeskRightName, false);
    FrameDeskLeft = new TFrameOrder(this);
    FrameDeskLeft->setObjectName(QStringLiteral("FrameDeskLeft"));
    FrameDeskRight = new TFrameOrder(this);
    FrameDeskRight->setObjectName(QStringLiteral("FrameDeskRight"));
    FrameDeskLeftSummary = new TFrameOrderSummary(this);
    FrameDeskRightSummary = new TFrameOrderSummary(this);
    FrameCalculator = new TFrameCalculator(this);
    FrameCalculator->setObjectName(QStringLiteral("FrameCalculator"));
    FrameDeskOpenedLeft = new TFrameDeskOpened(this);
    FrameDeskOpenedLeft->setObjectName(QStringLiteral("FrameDeskOpenedLeft"));
    FrameDeskOpenedRight = new TFrameDeskOpened(this);
    FrameDeskOpenedRight->setObjectName(QStringLiteral("FrameDeskOpenedRight"));

    FrameDeskLeft->SetBill(&fLeftBill);
    FrameDeskRight->SetBill(&fRightBill);
    // A frame's move keys always send toward the other side.
    connect(FrameDeskLeft, &TFrameOrder::MoveOneClicked, this, &TFormDeskTransfer::MoveToRightOne);
    connect(FrameDeskLeft, &TFrameOrder::MoveAllClicked, this, &TFormDeskTransfer::MoveToRightAll);
    connect(FrameDeskRight, &TFrameOrder::MoveOneClicked, this, &TFormDeskTransfer::MoveToLeftOne);
    connect(FrameDeskRight, &TFrameOrder::MoveAllClicked, this, &TFormDeskTransfer::MoveToLeftAll);
    connect(FrameDeskLeft, &TFrameOrder::SummaryChanged, this, [this] { RefreshSummary(true); });
    connect(FrameDeskRight, &TFrameOrder::SummaryChanged, this, [this] { RefreshSummary(false); });

    TCalculatorActions actions;
    actions.OpenTable = [this](const QString& aName, TOpenTableTarget aTarget) {
        OpenDeskByName(aName, aTarget == TOpenTableTarget::TransferLeft);
    };
    actions.CloseTransfer = [this] { CloseTransfer(); };
    // Paying needs a table on that side and a Pay hook; otherwise nothing happens.
    actions.PayTransfer = [this](bool aLeft) {
        TDeskOperations& side = aLeft ? fLeft : fRight;
        if (side.GetDesk() && fHooks.Pay) {
            fHooks.Pay(side);
            // Paid or not, the side shows its table as the server now holds it.
            side.RefreshSez();
        }
    };
    FrameCalculator->SetActions(std::move(actions));
}

TFormDeskTransfer::~TFormDeskTransfer() = default;

QFrame* TFormDeskTransfer::MakeChoicePanel(const QString& aName, QLabel*& aLabel, bool aLeft) {
    auto* panel = new QFrame(this);
    panel->setObjectName(aName);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setCursor(Qt::PointingHandCursor);
    auto* label = new TClickableLabel(panel);
    label->setObjectName(aLeft ? QStringLiteral("LabelDeskLeftName")
                               : QStringLiteral("LabelDeskRightName"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(10, 0, 10, 0);
    // Clicking a table name opens that side's chooser under its panel. It passes the other side's
    // table id (0 when that side has none) and a height spanning the side's frame, its summary and
    // 16 px; the chosen id is loaded through ChoiceDesk.
    connect(label, &TClickableLabel::Clicked, this, [this, aLeft] {
        TFrameDeskOpened& chooser = aLeft ? *FrameDeskOpenedLeft : *FrameDeskOpenedRight;
        const TDataDesk& other = aLeft ? fDeskRight : fDeskLeft;
        TFrameOrder& frame = aLeft ? *FrameDeskLeft : *FrameDeskRight;
        TFrameOrderSummary& summary = aLeft ? *FrameDeskLeftSummary : *FrameDeskRightSummary;
        chooser.Display(
            other.Exists ? other.ID : 0, aLeft ? PanelChoiceLeft : PanelChoiceRight,
            [this, aLeft](int aDeskID) { ChoiceDesk(aDeskID, aLeft); },
            frame.height() + summary.height() + 16);
    });
    aLabel = label;
    return panel;
}

void TFormDeskTransfer::ClearFrame() {
    if (QWidget* main = parentWidget())
        setGeometry(QRect(main->mapToGlobal(QPoint(0, 0)), main->size()));
    FrameCalculator->ClearFrame();
    FrameCalculator->SetTemplateToTransfer();
    // Both sides drop their tables and the moved flag resets, so an earlier session's moves are
    // not reported again.
    fLeft.SetDesk(nullptr);
    fRight.SetDesk(nullptr);
    fMoved = false;
    FrameDeskLeft->SetMode(TFrameOrderMode::fmTransferToRight);
    FrameDeskRight->SetMode(TFrameOrderMode::fmTransferToLeft);
    // Buttons made anew in the side's mode.
    FrameDeskLeft->SetBill(&fLeftBill);
    FrameDeskRight->SetBill(&fRightBill);
    FrameDeskLeftSummary->ClearFrame();
    FrameDeskRightSummary->ClearFrame();
    FrameDeskOpenedLeft->hide();
    FrameDeskOpenedRight->hide();
    LabelDeskLeftName->clear();
    LabelDeskRightName->clear();
}

// Left gets the desk the SelectedDeskID hook returns, or the first listed desk when the hook
// returns 0 or is unset; right gets the first other desk. The list 3, 5, 7 with 5 selected gives
// left 5, right 3; selection 0 gives left 3, right 5. A selected id that is not in the list leaves
// left empty. If listing fails, both desk records stay cleared.
void TFormDeskTransfer::PrepareShow() {
    TClientRequestDesks request;
    const bool listed = request.ExecuteList() && request.Response.Desks;
    fDeskLeft.ClearData();
    fDeskRight.ClearData();
    if (!listed)
        return;
    int id = fHooks.SelectedDeskID ? fHooks.SelectedDeskID() : 0;
    for (const auto& desk : *request.Response.Desks) {
        if (id == 0)
            id = desk->ID;
        if (desk->ID == id && !fDeskLeft.Exists)
            SelectDeskLeft(*desk);
        else if (desk->ID != id && !fDeskRight.Exists)
            SelectDeskRight(*desk);
        if (fDeskLeft.Exists && fDeskRight.Exists)
            break;
    }
}

void TFormDeskTransfer::SelectDeskLeft(const TDataDesk& aDesk) {
    SelectDesk(aDesk, true);
}

void TFormDeskTransfer::SelectDeskRight(const TDataDesk& aDesk) {
    SelectDesk(aDesk, false);
}

// The side works on this form's own copy of the desk, so the record passed in may be a temporary
// response.
void TFormDeskTransfer::SelectDesk(const TDataDesk& aDesk, bool aLeft) {
    TDataDesk& desk = aLeft ? fDeskLeft : fDeskRight;
    desk.Assign(&aDesk);
    (aLeft ? fLeft : fRight).SetDesk(&desk);
    (aLeft ? LabelDeskLeftName : LabelDeskRightName)->setText(desk.Name.str());
    (aLeft ? FrameDeskOpenedLeft : FrameDeskOpenedRight)->hide();
    RefreshSummary(aLeft);
}

void TFormDeskTransfer::ChoiceDeskLeft(int aDeskID) {
    ChoiceDesk(aDeskID, true);
}

void TFormDeskTransfer::ChoiceDeskRight(int aDeskID) {
    ChoiceDesk(aDeskID, false);
}

// Fetches the chosen table's current data by id rather than relying on the chooser's list.
void TFormDeskTransfer::ChoiceDesk(int aDeskID, bool aLeft) {
    TClientRequestDesks request;
    if (!request.ExecuteData(aDeskID)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (!request.Response.Status || !request.Response.Desk || !request.Response.Desk->Exists) {
        // The side keeps its table; the waiter is told why nothing changed.
        Chyba(request.Response.ErrorMessage);
        return;
    }
    SelectDesk(*request.Response.Desk, aLeft);
}

// A blank name is ignored; a response without an existing table changes nothing and shows no
// message.
void TFormDeskTransfer::OpenDeskByName(const QString& aName, bool aLeft) {
    if (aName.trimmed().isEmpty())
        return;
    TClientRequestDesks request;
    if (!request.ExecuteCreate(aName, GetUser().ID)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (!request.Response.Status) {
        Chyba(request.Response.ErrorMessage);
        return;
    }
    if (request.Response.Desk && request.Response.Desk->Exists)
        SelectDesk(*request.Response.Desk, aLeft);
}

void TFormDeskTransfer::MoveToRightOne(int aKey) {
    Move(FrameCalculator->GetCount(), aKey, true);
}

void TFormDeskTransfer::MoveToRightAll(int aKey) {
    Move(kWholeLine, aKey, true);
}

void TFormDeskTransfer::MoveToLeftOne(int aKey) {
    Move(FrameCalculator->GetCount(), aKey, false);
}

void TFormDeskTransfer::MoveToLeftAll(int aKey) {
    Move(kWholeLine, aKey, false);
}

// Only the target side is checked here.
void TFormDeskTransfer::Move(Extended aCount, int aKey, bool aToRight) {
    const TDataDesk& targetDesk = aToRight ? fDeskRight : fDeskLeft;
    if (!targetDesk.Exists) {
        Chyba(aToRight ? QStringLiteral("Vyberte stůl vpravo")
                       : QStringLiteral("Vyberte stůl vlevo"));
        return;
    }
    TDeskOperations& source = aToRight ? fLeft : fRight;
    TDeskOperations& target = aToRight ? fRight : fLeft;
    // A successful move marks the session as changed and clears the count so it is not reused; a
    // failed move keeps both as they were.
    if (source.MoveItems(aKey, aCount, target)) {
        fMoved = true;
        FrameCalculator->ClearFrame();
    }
    // Both totals change after a move, so both summaries are redrawn, even when the move failed.
    RefreshSummary(true);
    RefreshSummary(false);
}

void TFormDeskTransfer::CloseTransfer() {
    // ItemsMoved fires before the sides drop their tables, and Closed fires after accept has
    // closed the dialog.
    if (fMoved && fHooks.ItemsMoved)
        fHooks.ItemsMoved();
    fLeft.SetDesk(nullptr);
    fRight.SetDesk(nullptr);
    FrameCalculator->SetTemplateNormal();
    accept();
    if (fHooks.Closed)
        fHooks.Closed();
}

void TFormDeskTransfer::reject() {
    // Escape closes like the close key.
    CloseTransfer();
}

// Passes the frame width and the bill's product discount, table discount and full price, then
// bottom-aligns the summary with the calculator, under its frame.
void TFormDeskTransfer::RefreshSummary(bool aLeft) {
    TFrameOrder& frame = aLeft ? *FrameDeskLeft : *FrameDeskRight;
    TFrameOrderSummary& summary = aLeft ? *FrameDeskLeftSummary : *FrameDeskRightSummary;
    const TBill& bill = aLeft ? fLeftBill : fRightBill;
    summary.RefreshFrame({frame.width(), bill.GetSumDiscountOnProducts(),
                          bill.GetSumDiscountOnDesk(), bill.GetFullPrice()});
    summary.move(frame.x(), FrameCalculator->y() + FrameCalculator->height() - summary.height());
}

int TFormDeskTransfer::GetButtonHeight() const {
    // A ninth of the calculator height plus 8: height 640 gives 648 / 9 = 72.
    return RoundInt((FrameCalculator->height() + 8) / Extended(9));
}

void TFormDeskTransfer::showEvent(QShowEvent* aEvent) {
    // Layout also runs on show, not only on resize.
    QDialog::showEvent(aEvent);
    FormResize();
}

void TFormDeskTransfer::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    FormResize();
}

void TFormDeskTransfer::FormResize() {
    InitView(width());
    const TViewSettings& view = ViewSettings();
    const int sbs = view.SpaceBetweenSections;
    const int H = WorkingHeight();
    // Worked example with width 1300 and a section gap of 10: a = 1300 − 20 − 16 = 1264, keypad =
    // 25% = 316, s = 948 / 2 = 474. The left panel is 464 wide at x 8, the calculator sits at x
    // 482, and the right panel is at x 808 and 474 wide.
    const int a = width() - 2 * sbs - 16;
    // Capped: width 1600 with the same gap gives a = 1564 and 25% = 391, so the keypad is 327
    // wide.
    const int keypadWidth = std::min(RoundInt(a / Extended(100) * 25), kKeypadMaxWidth);
    const int s = RoundInt((a - keypadWidth) / Extended(2));
    PanelChoiceLeft->setGeometry(8, 8, s - sbs, 54);
    FrameCalculator->setGeometry(PanelChoiceLeft->x() + PanelChoiceLeft->width() + sbs, kTop,
                                 keypadWidth, H - 100);
    PanelChoiceRight->setGeometry(FrameCalculator->x() + keypadWidth + sbs, 8, s, 54);
    // Each name label fills its whole panel, so the whole panel takes the click.
    for (QLabel* label : {LabelDeskLeftName, LabelDeskRightName})
        label->setGeometry(QRect(QPoint(0, 0), label->parentWidget()->size()));
    FrameCalculator->SetFont(view.FontName, view.FontSizeCalculator, view.FontSize);
    for (TFrameOrder* frame : {FrameDeskLeft, FrameDeskRight})
        frame->SetFont(view.FontName, view.FontSize);
    for (TFrameOrderSummary* summary : {FrameDeskLeftSummary, FrameDeskRightSummary})
        summary->SetFont(view.FontName, view.FontSize);
    // Each frame ends above the space its summary takes below it.
    FrameDeskLeft->setGeometry(PanelChoiceLeft->x(), kTop, PanelChoiceLeft->width(),
                               H - FrameDeskLeftSummary->height() - 108);
    FrameDeskRight->setGeometry(PanelChoiceRight->x(), kTop, PanelChoiceRight->width(),
                                H - FrameDeskRightSummary->height() - 108);
    // Summaries are placed after the frames because RefreshSummary reads each frame's width and x.
    RefreshSummary(true);
    RefreshSummary(false);
    FrameDeskLeft->RepaintButtons();
    FrameDeskRight->RepaintButtons();
}
