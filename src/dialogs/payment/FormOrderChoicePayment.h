#pragma once

#include "api/bill/DeskOperations.h"
#include "core/NumberText.h"
#include "dialogs/payment/SplitPayment.h"
#include "orders/DataOrder.h"
#include "orders/bill/Bill.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QFrame;
class TFrameCalculatorMini;
class TFrameOrder;
class TRestActionButton;

// Takes the payment of a table: the bill as the server holds it, the payment method and
// order type, the amount received with the change, and "Uhradit", which pays the table
// on the server and prints the receipt. An amount received below the total may be taken as
// part of the payment, the rest paid by another method.
class TFormOrderChoicePayment : public QDialog {
    Q_OBJECT
public:
    // The main bill, whose table goes back to the startup table after a payment of it.
    struct TMainWindowHooks {
        TDeskOperations* MainBill = nullptr;
        // The main keypad's "Zavřít stůl" (map mode).
        std::function<void()> CloseTable;
    };

    explicit TFormOrderChoicePayment(QWidget* aParent = nullptr);
    ~TFormOrderChoicePayment() override;

    void SetMainWindowHooks(TMainWindowHooks aHooks) { fHooks = std::move(aHooks); }

    void ClearForm();
    // Shows the source's table as the server holds it; aTransferSide: the source is one side
    // of the transfer dialog. False when the table has nothing to pay.
    bool SetOrderItems(TDeskOperations& aSource, bool aTransferSide = false);
    QString GetPaymentMethod() const;
    QString GetOrderType() const;
    bool GetPrintNote() const;
    const TDataOrder* GetLastOrder() const;
    void SetSumToPay(Extended aPrize);
    void Print(const TDataOrder& aOrder);

    void VolbaPlatby(TRestActionButton* aSender);
    void VolbaOdberu(TRestActionButton* aSender);
    void RefreshValue();
    void ButtonPlatbaClick();

    TFrameOrder& Bill() { return *FrameOrder; }
    const TBill& OwnBill() const { return fOwnBill; }
    TFrameCalculatorMini& Keypad() { return *FrameCalculator; }

    TRestActionButton* ButtonPlatbaHotove;
    TRestActionButton* ButtonPlatbaKartou;
    TRestActionButton* ButtonPlatbaStravenkami;
    TRestActionButton* ButtonPlatbaUcetPodniku;
    TRestActionButton* ButtonOdberNaProvozovne;
    TRestActionButton* ButtonOdberSsebou;
    TRestActionButton* ButtonPrintNote;
    TRestActionButton* ButtonStorno;
    // "Rozdělit účet": the dialog closes so that part of the table can be paid apart.
    TRestActionButton* ButtonRozdelitUcet;
    bool SplitAsked() const { return fSplitAsked; }
    TRestActionButton* ButtonPlatba;
    QLabel* LabelCelkem;
    QLabel* Label4;
    QLabel* LabelKUhrade;
    // The parts of a split payment taken so far.
    QLabel* LabelParts;
    const TSplitPayment& Split() const { return fSplit; }

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void CreateHeader();
    TRestActionButton* ChoiceKey(const QString& aName, const QString& aCaption, int aTop);
    QLabel* Caption(const QString& aText, int aLeft, int aTop, int aPixelSize);
    void SetFormEnabled(bool aValue);
    // A keyed amount below what is left becomes a part of the payment when the waiter wants
    // the rest paid by another method; true when "Uhradit" pays nothing now.
    bool TakePart();
    void ShowParts();

    QFrame* Panel1;
    TFrameOrder* FrameOrder;
    TFrameCalculatorMini* FrameCalculator;
    // The table being paid, as the waiter is shown it.
    TBill fOwnBill;
    TDeskOperations fOwnOperations;
    TDeskOperations* SourceFrame = nullptr;
    bool fSourceIsTransfer = false;
    bool fSplitAsked = false;
    TSplitPayment fSplit;
    TMainWindowHooks fHooks;
};
