#pragma once

#include "core/NumberText.h"
#include "screens/calculator/Calculator.h"
#include "screens/calculator/CalculatorActions.h"
#include "screens/calculator/CalculatorDisplay.h"

class TTypedInput;

#include <QFrame>
#include <memory>
#include <vector>

class QLineEdit;
class TDataProduct;
class TFrameOrder;
class TRestActionButton;

// The main keypad beside the bill: the keyed count and the ordering keys. The transfer
// dialog shows a second one in its transfer template.
class TFrameCalculator : public QFrame, public TCalculatorDisplay {
    Q_OBJECT

public:
    explicit TFrameCalculator(QWidget* aParent = nullptr);
    ~TFrameCalculator() override;

    TCalculator& GetCalculator() { return fCalculator; }
    // The product tapped in the product panel, if any.
    const TDataProduct* GetProduct() const { return fProduct.get(); }

    // The bill the keys work on and the windows they open.
    void SetFrameOrder(TFrameOrder* aFrameOrder) { fFrameOrder = aFrameOrder; }
    void SetActions(TCalculatorActions aActions) { fActions = std::move(aActions); }

    void SetValue(const QString& aValue) override;
    void CalculatorCleared() override;
    void RefreshValue();
    // The keyed count: the shown text as a number ("." read as ","), else 0.
    Extended GetCount() const;
    void ClearFrame();

    // A product tap: added at once with the keyed count.
    void SetProduct(const TDataProduct& aProduct);
    void ClearProduct();

    bool Halfs() const { return fHalfs; }
    void SetHalfs(bool aValue);

    void SetTemplateNormal();
    void SetTemplateToTransfer();
    bool TemplateToTransfer() const { return fTemplateToTransfer; }

    void RefreshRights();
    void ApplySettings();
    // The main window's two modes: the table map disables the ordering keys.
    void ApplyMapMode(bool aMapMode);
    // A line of the bill was tapped.
    void OrderLineClicked(bool aChecked, bool aIsNew);

    void SetFont(const QString& aFontName, int aFontSizePoints, int aFontSize);
    // The width of "Platba" (aSize 2) or of "Správce".
    int GetButton(int aSize) const;

    TRestActionButton* ButtonRychlaPlatba;
    TRestActionButton* ButtonSleva;
    TRestActionButton* ButtonPlatba;
    TRestActionButton* ButtonMoveToLeft;
    TRestActionButton* ButtonPoznamka;
    TRestActionButton* ButtonPrintNahled;
    TRestActionButton* ButtonMoveToRight;
    TRestActionButton* ButtonDalsiChod;
    QFrame* PanelInput;
    QLineEdit* EditInput;
    TRestActionButton* ButtonSpravce;
    TRestActionButton* Button7;
    TRestActionButton* Button8;
    TRestActionButton* Button9;
    TRestActionButton* ButtonPlus;
    TRestActionButton* ButtonOpenTableLeft;
    TRestActionButton* Button4;
    TRestActionButton* Button5;
    TRestActionButton* Button6;
    TRestActionButton* ButtonPresunOtevrenouObj;
    TRestActionButton* Button1;
    TRestActionButton* Button2;
    TRestActionButton* Button3;
    TRestActionButton* ButtonOpenTable;
    TRestActionButton* Button0;
    TRestActionButton* ButtonPoint;
    TRestActionButton* ButtonC;
    TRestActionButton* ButtonOther;
    TRestActionButton* ButtonHalf;
    TRestActionButton* ButtonCE;
    TRestActionButton* ButtonCloseTable;
    TRestActionButton* ButtonStornoItems;
    TRestActionButton* ButtonDeleteItems;
    TRestActionButton* ButtonMoveItems;
    TRestActionButton* ButtonRozdelitUcet;

signals:
    // The half-portion toggle changed: the product panel shows the matching prices.
    void HalfsChanged(bool aHalfs);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    struct TCell {
        QWidget* Control;
        int Row;
        int Column;
        int RowSpan;
        int ColumnSpan;
    };

    TRestActionButton* MakeKey(const QString& aName, const QString& aCaption, const QColor& aColor,
                               int aPixelSize);
    void ConnectKeys();
    void RefreshLineKeys();
    std::vector<TCell> Cells() const;
    void FrameResize();
    void CentreEdit();
    std::vector<TRestActionButton*> DigitKeys() const;

    void Button7Click(TRestActionButton* aKey);
    void OrderSelectedProduct();
    void AddOther();
    void DalsiChodClick();
    void DeleteItemsClick();
    void OpenTableClick(TOpenTableTarget aTarget);
    void PlatbaClick();
    void RychlaPlatbaClick();
    void PoznamkaClick();
    void SlevaClick();
    void StornoItemsClick();
    void SpravceClick();
    void MoveItemsClick();

    TCalculator fCalculator;
    std::unique_ptr<TDataProduct> fProduct;
    TFrameOrder* fFrameOrder = nullptr;
    // What the note and discount keys follow.
    bool fMapMode = false;
    bool fLineChecked = false;
    bool fCheckedLineNew = false;
    TCalculatorActions fActions;
    bool fTemplateToTransfer = false;
    TTypedInput* fTypedInput = nullptr;
    bool fHalfs = false;
};
