#include "shell/MainTransfer.h"

#include "api/ClientRequestDesks.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/transfer/FormDeskTransfer.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameMap.h"
#include "screens/order/DeskOperations.h"
#include "shell/FormMain.h"

#include <QLineEdit>

namespace {

void RunModal(TFormMain& aForm, TFormDeskTransfer& aTransfer) {
    MessageBox::ShowModal(aTransfer);
    aForm.Keypad().SetTemplateNormal();
    aForm.FormResize();
}

} // namespace

TFormDeskTransfer* CreateDeskTransfer(TFormMain& aForm) {
    TTransferHooks hooks;
    hooks.SelectedDeskID = [&aForm] {
        const TDataDesk* desk = aForm.Desk().GetDesk();
        return desk ? desk->ID : 0;
    };
    hooks.DesksSent = [&aForm](int aLeftID, int aRightID) {
        const TDataDesk* desk = aForm.Desk().GetDesk();
        if (desk && (desk->ID == aLeftID || desk->ID == aRightID) && !aForm.Desk().Busy())
            aForm.Desk().RefreshSez(false);
    };
    hooks.AddTimeline = [&aForm](const QString& aAction) { aForm.GetTimeline().Add(aAction); };
    hooks.Closed = [&aForm] {
        aForm.SetDeskOpened(false);
        aForm.Keypad().SetTemplateNormal();
        aForm.Keypad().ButtonCloseTable->click();
        aForm.FormResize();
    };
    hooks.Pay = [](TDeskOperations& aSide) {
        TFormOrderChoicePayment& dialog = GetFormOrderChoicePayment();
        dialog.ClearForm();
        if (dialog.SetOrderItems(aSide, true))
            MessageBox::ShowModal(dialog);
    };
    return new TFormDeskTransfer(std::move(hooks), &aForm);
}

void ShowDeskTransfer(TFormMain& aForm, bool aSendFirst) {
    TFormDeskTransfer* transfer = aForm.DeskTransfer();
    TDeskOperations& desk = aForm.Desk();
    if (!transfer || desk.Busy())
        return;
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
    for (const auto& [name, left] : {std::pair{aFrom, true}, std::pair{aTo, false}}) {
        if (const TDataDesk* desk = map.CachedDesk(name)) {
            left ? transfer->SelectDeskLeft(*desk) : transfer->SelectDeskRight(*desk);
        } else {
            // A table of the map without a bill yet: made on the server like a keyed name.
            TFrameCalculator& keypad = *transfer->FrameCalculator;
            keypad.EditInput->setText(name);
            (left ? keypad.ButtonOpenTableLeft : keypad.ButtonOpenTable)->click();
        }
    }
    RunModal(aForm, *transfer);
}
