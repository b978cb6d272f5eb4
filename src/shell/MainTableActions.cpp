/*
 * Builds the main keypad's TCalculatorActions. Each callback closes over the main window and
 * reaches its bill (Desk) and its payment, note, discount, storno and transfer dialogs. Pay first
 * sends the open bill with CloseDesk(false) and goes on only if BillChanged is false afterwards,
 * so unsent lines never reach payment. Opening and closing a table update the window's opened flag
 * and relayout it. Paying hands the dialog a hook that can close the table.
 */
#include "shell/MainTableActions.h"

#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "core/SupportLibrary.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "prints/BillView.h"
#include "prints/OrderTicket.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/FormOrderNote.h"
#include "shell/FormMain.h"
#include "shell/MainOrderDialogs.h"
#include "shell/MainTransfer.h"

#include <QLabel>

namespace {

// Creates or opens the named desk on the server for the signed-in user. A request that fails shows
// kServerNotAnswering and stops; a response with Status false shows its error message.
void OpenTable(TFormMain& aForm, const QString& aDeskName) {
    TClientRequestDesks request;
    if (!request.ExecuteCreate(aDeskName, GetUser().ID)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (request.Response.Status && request.Response.Desk && request.Response.Desk->Exists)
        aForm.Desk().SetDesk(request.Response.Desk.get());
    else if (!request.Response.Status)
        Chyba(request.Response.ErrorMessage);
    aForm.SetDeskOpened(true);
    aForm.FormResize();
}

void CloseTable(TFormMain& aForm) {
    // While the desk is busy with a request, the key does nothing.
    if (aForm.Desk().Busy())
        return;
    aForm.Desk().CloseDesk(true);
    aForm.SetDeskOpened(false);
    // The map is refreshed only when the local setting EnableMap is on; it defaults to false.
    if (GetLocalSeting(QStringLiteral("EnableMap"), false))
        aForm.RefreshMap();
    aForm.FormResize();
}

void PrintPreview(TFormMain& aForm) {
    // Its own module: nothing of the last paid order reaches the preview.
    TDataModuleOrderTicket ticket;
    const TFormOrderChoicePayment* payment = aForm.PaymentDialog();
    // The note is printed only when a payment dialog exists and its print-note option is set.
    ticket.PrintNoteOnTicket = payment && payment->GetPrintNote();
    ticket.SetOrderItems(BillViewOf(aForm.MainBill()));
    // A failed preview shows the exception's text as an error instead of propagating it.
    try {
        ticket.Preview();
    } catch (const std::exception& e) {
        Chyba(QString::fromUtf8(e.what()));
    }
}

// The note dialog over the product panel and the keypad, above the keypad's last row.
std::optional<QString> EditNote(TFormMain& aForm, const TNoteRequest& aRequest) {
    TFormOrderNote& dialog = aForm.NoteDialog();
    dialog.ClearForm();
    const TFrameProducts& products = aForm.Products();
    const TFrameCalculator& keypad = aForm.Keypad();
    // The dialog is placed at the product panel's corner plus (8,8). Example: products 600 wide,
    // keypad 300 wide and 400 high, move key 60 high, gives 600+300-14 = 886 by 400-60+2 = 342.
    dialog.setGeometry(QRect(products.mapToGlobal(QPoint(8, 8)),
                             QSize(products.width() + keypad.width() - 14,
                                   keypad.height() - keypad.ButtonMoveItems->height() + 2)));
    dialog.SetTitle(aRequest.Title);
    dialog.SetNote(aRequest.Note);
    // Any result other than Accepted, such as a cancel, returns nullopt, so the caller keeps the
    // old note.
    if (MessageBox::ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetNote();
}

} // namespace

void PayMainBill(TFormMain& aForm, bool aIsSpeedPay) {
    TDeskOperations& bill = aForm.Desk();
    // Nothing happens without a payment dialog or when the main bill is empty.
    if (!aForm.PaymentDialog() || aForm.MainBill().IsEmpty())
        return;
    TFormOrderChoicePayment& dialog = *aForm.PaymentDialog();
    // The dialog receives the bill and a callback that runs CloseTable for this window.
    dialog.SetMainWindowHooks({&bill, [&aForm] { CloseTable(aForm); }});
    dialog.ClearForm();
    dialog.SetOrderItems(bill);
    // Speed pay presses the dialog's payment button without showing the dialog.
    if (aIsSpeedPay) {
        dialog.ButtonPlatbaClick();
        return;
    }
    MessageBox::ShowModal(dialog);
    // A split that was asked for in the dialog runs after the dialog has closed, through
    // SplitBill.
    if (dialog.SplitAsked())
        SplitBill(aForm);
}

TCalculatorActions MainTableActions(TFormMain& aForm) {
    TCalculatorActions actions;
    actions.Pay = [&aForm](bool aIsSpeedPay) {
        TDeskOperations& desk = aForm.Desk();
        if (desk.Busy())
            return;
        desk.CloseDesk(false);
        // The send told the waiter why; a bill the server has not taken is not paid.
        if (!aForm.BillChanged())
            PayMainBill(aForm, aIsSpeedPay);
    };
    actions.CloseTable = [&aForm] { CloseTable(aForm); };
    // A table is opened only for the Bill target and only when the desk is not busy; other targets
    // are ignored here.
    actions.OpenTable = [&aForm](const QString& aDeskName, TOpenTableTarget aTarget) {
        if (aTarget == TOpenTableTarget::Bill && !aForm.Desk().Busy())
            OpenTable(aForm, aDeskName);
    };
    actions.PrintPreview = [&aForm] { PrintPreview(aForm); };
    actions.Discount = [&aForm](const TDiscountRequest& aRequest) {
        return ShowDiscountDialog(aForm, aRequest);
    };
    actions.Storno = [&aForm](int aKey, Extended aCount, Extended aPrice) {
        return ShowDeskStorno(aForm, aKey, aCount, aPrice);
    };
    actions.SettingsManager = [&aForm] { aForm.ShowSpravce(); };
    actions.MoveItems = [&aForm] { ShowDeskTransfer(aForm, true); };
    actions.MoveNewItems = [&aForm] { ShowDeskTransfer(aForm, false); };
    actions.SplitBill = [&aForm] { SplitBill(aForm); };
    actions.EditNote = [&aForm](const TNoteRequest& aRequest) { return EditNote(aForm, aRequest); };
    return actions;
}
