/*
 * Runs the table-to-table transfer dialog for the main window: moving items from the keypad,
 * moving them by a drag on the map, and splitting a bill onto a new table. CreateDeskTransfer
 * wires the dialog to the window through TTransferHooks. The other functions clear and fill its
 * two sides, then show it modally through RunModal, which restores the keypad and layout
 * afterwards. A split first sends the bill and creates a free "<name> /N" table on the server. The
 * waiter then moves items, the new part is paid if it received any, and the original table is
 * shown again.
 */
#include "shell/MainTransfer.h"

#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "core/SupportLibrary.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/transfer/FormDeskTransfer.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameMap.h"
#include "shell/FormMain.h"
#include "shell/MainTableActions.h"
#include "shell/MainTickets.h"

#include <QLineEdit>

namespace {

// After the modal dialog closes, however it closed, the keypad goes back to its normal template
// and the window relays out.
void RunModal(TFormMain& aForm, TFormDeskTransfer& aTransfer) {
    MessageBox::ShowModal(aTransfer);
    aForm.Keypad().SetTemplateNormal();
    aForm.FormResize();
}

// The first of "<name> /2", "<name> /3", … that no open table uses.
QString FreePartName(const QString& aName, const TOwningList<TDataDesk>& aDesks) {
    // Counts up from 2 until a name is free. Example: for "5" with "5 /2" open, "5 /2" is taken,
    // so it returns "5 /3".
    for (int n = 2;; ++n) {
        const QString name = aName + QStringLiteral(" /") + QString::number(n);
        if (std::none_of(aDesks.begin(), aDesks.end(),
                         [&name](const auto& aDesk) { return aDesk->Name.str() == name; }))
            return name;
    }
}

// False on a failed request, an error status, a missing item list or an empty list; true only when
// the list has items.
bool HasItems(int aDeskID) {
    TClientRequestDeskItems request;
    return request.ExecuteList(aDeskID) && request.Response.Status && request.Response.OrderItems &&
           !request.Response.OrderItems->empty();
}

void ShowOpen(TFormMain& aForm, const TDataDesk& aDesk) {
    aForm.Desk().SetDesk(&aDesk);
    aForm.SetDeskOpened(true);
    aForm.FormResize();
}

} // namespace

void SplitBill(TFormMain& aForm) {
    TFormDeskTransfer* transfer = aForm.DeskTransfer();
    TDeskOperations& bill = aForm.Desk();
    // Needs the transfer dialog, a desk that is not busy and an open desk.
    if (!transfer || bill.Busy() || !bill.GetDesk())
        return;
    bill.CloseDesk(false);
    // When the send did not go through, the split stops and the bill stays as it was.
    if (aForm.BillChanged())
        return;
    // The desk is cloned, because the main bill's desk changes when ShowOpen switches to the part.
    const std::unique_ptr<TDataDesk> original = CloneAs(*bill.GetDesk());
    TClientRequestDesks list;
    // The open tables are needed to pick a free name for the part.
    if (!list.ExecuteList() || !list.Response.Desks) {
        Chyba(list.Response.ErrorMessage.isEmpty() ? kServerNotAnswering
                                                   : list.Response.ErrorMessage);
        return;
    }
    TClientRequestDesks create;
    if (!create.ExecuteCreate(FreePartName(original->Name.str(), *list.Response.Desks),
                              GetUser().ID)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (!create.Response.Status || !create.Response.Desk || !create.Response.Desk->Exists) {
        Chyba(create.Response.ErrorMessage);
        return;
    }
    const std::unique_ptr<TDataDesk> part = CloneAs(*create.Response.Desk);
    transfer->ClearFrame();
    transfer->SelectDeskLeft(*original);
    transfer->SelectDeskRight(*part);
    RunModal(aForm, *transfer);
    // The part is opened and paid at once only if items were moved onto it.
    if (HasItems(part->ID)) {
        ShowOpen(aForm, *part);
        PayMainBill(aForm, false);
    }
    // The original table is shown again at the end, also after the part was paid.
    ShowOpen(aForm, *original);
}

TFormDeskTransfer* CreateDeskTransfer(TFormMain& aForm) {
    TTransferHooks hooks;
    // Returns 0 when no desk is open.
    hooks.SelectedDeskID = [&aForm] {
        const TDataDesk* desk = aForm.Desk().GetDesk();
        return desk ? desk->ID : 0;
    };
    hooks.ItemsMoved = [&aForm] {
        // The bill reloads after a move only when it is not busy with a request.
        if (!aForm.Desk().Busy())
            aForm.Desk().RefreshSez();
    };
    hooks.AddTimeline = [&aForm](const QString& aAction) { aForm.GetTimeline().Add(aAction); };
    // Closing from inside the dialog clicks the keypad's close-table button, so the usual close
    // path runs.
    hooks.Closed = [&aForm] {
        aForm.SetDeskOpened(false);
        aForm.Keypad().SetTemplateNormal();
        aForm.Keypad().ButtonCloseTable->click();
        aForm.FormResize();
    };
    hooks.Pay = [&aForm](TDeskOperations& aSide) {
        TFormOrderChoicePayment* dialog = aForm.PaymentDialog();
        if (!dialog)
            return;
        dialog->ClearForm();
        // The payment dialog is shown only when SetOrderItems accepts that side's items.
        if (dialog->SetOrderItems(aSide, true))
            MessageBox::ShowModal(*dialog);
    };
    hooks.TicketsAfterPayment = PrintTicketsAfterPayment;
    return new TFormDeskTransfer(std::move(hooks), &aForm);
}

void ShowDeskTransfer(TFormMain& aForm, bool aSendFirst) {
    TFormDeskTransfer* transfer = aForm.DeskTransfer();
    TDeskOperations& desk = aForm.Desk();
    if (!transfer || desk.Busy())
        return;
    // With aSendFirst the bill is sent before the dialog opens; MoveNewItems passes false and
    // skips the send.
    if (aSendFirst) {
        desk.CloseDesk(false);
        // The send told the waiter why; unsent lines cannot move.
        if (aForm.BillChanged())
            return;
    }
    transfer->ClearFrame();
    transfer->PrepareShow();
    RunModal(aForm, *transfer);
}

void ShowMapTransfer(TFormMain& aForm, const QString& aFrom, const QString& aTo) {
    TFormDeskTransfer* transfer = aForm.DeskTransfer();
    if (!transfer || aForm.Desk().Busy())
        return;
    transfer->ClearFrame();
    transfer->PrepareShow();
    const TFrameMap& map = aForm.Map();
    // aFrom goes to the left side and aTo to the right.
    for (const auto& [name, left] : {std::pair{aFrom, true}, std::pair{aTo, false}}) {
        // A desk that the map has cached is selected directly.
        if (const TDataDesk* desk = map.CachedDesk(name)) {
            left ? transfer->SelectDeskLeft(*desk) : transfer->SelectDeskRight(*desk);
        } else {
            // A table of the map without a bill yet: made on the server like a keyed name.
            TFrameCalculator& keypad = *transfer->FrameCalculator;
            // The name is typed into the dialog's own keypad, then its open-table key for that
            // side is clicked.
            keypad.EditInput->setText(name);
            (left ? keypad.ButtonOpenTableLeft : keypad.ButtonOpenTable)->click();
        }
    }
    RunModal(aForm, *transfer);
}
