#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class TDataOrder;
class TRestActionButton;

// Cancels a whole paid order: whether its items go back into stock, and whether the same
// items open again as a table to be paid anew. Closes with OK only once the server has
// accepted the cancellation.
class TFormOrderStornoSelector : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrderStornoSelector(QWidget* aParent = nullptr);

    void SetOrder(const TDataOrder* aOrder);
    void BtnCreateStornoClick();

    QLabel* LabelTitle;
    TRestActionButton* ButtonClose;
    TRestActionButton* BtnWarehouseNO;
    TRestActionButton* BtnWarehouseYES;
    TRestActionButton* BtnRepairOrderNO;
    TRestActionButton* BtnRepairOrderYES;
    TRestActionButton* BtnCreateStorno;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    TRestActionButton* CheckKey(const QString& aName, const QString& aCaption, int aLeft, int aTop);
    static void Pair(TRestActionButton* aChecked, TRestActionButton* aPartner);

    const TDataOrder* fOrder = nullptr;
    QFrame* Panel1;
};
