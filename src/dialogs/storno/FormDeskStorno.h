#pragma once

#include "core/NumberText.h"

#include <QDialog>

class QFrame;
class QLabel;
class TRestActionButton;

// Confirms the cancellation of part of a line of the open table and asks whether the
// units go back into stock. The bill sends it once the dialog is accepted.
class TFormDeskStorno : public QDialog {
    Q_OBJECT
public:
    explicit TFormDeskStorno(QWidget* aParent = nullptr);

    void ClearForm();
    void SetCount(Extended aCount);
    void SetPrice(Extended aPrice);
    Extended Count() const { return fCount; }
    Extended Price() const { return fPrice; }
    bool ToWareHouse() const { return fToWareHouse; }

    QFrame* Panel1;
    QLabel* LabelTitle;
    QLabel* LabelInfo;
    TRestActionButton* ButtonClose;
    TRestActionButton* ButtonZpetNaskladnit;
    TRestActionButton* ButtonNechat;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void Choose(bool aToWareHouse);
    void RefreshInfo();

    Extended fCount = 0;
    Extended fPrice = 0;
    bool fToWareHouse = false;
    QFrame* fStrips[3];
};
