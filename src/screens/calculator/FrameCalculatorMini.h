#pragma once

#include "core/NumberText.h"
#include "screens/calculator/Calculator.h"
#include "screens/calculator/CalculatorDisplay.h"

class TTypedInput;

#include <QFrame>
#include <QRegularExpression>
#include <utility>
#include <vector>

class QLineEdit;
class TRestActionButton;

// The small keypad of the payment and discount dialogs: an amount or a count.
class TFrameCalculatorMini : public QFrame, public TCalculatorDisplay {
    Q_OBJECT

public:
    explicit TFrameCalculatorMini(QWidget* aParent = nullptr);
    ~TFrameCalculatorMini() override;

    TCalculator& GetCalculator() { return fCalculator; }

    // Whole digits an amount may have: the field shows them whole.
    static constexpr int kMaxWholeDigits = 7;
    // Digits and one decimal separator with at most two decimals.
    static QRegularExpression AmountPattern();

    void SetValue(const QString& aValue) override;
    // An empty value shows the default value, or nothing while the default is 0.
    void RefreshValue();
    // The shown text as a number, else 0.
    Extended GetCount() const;
    void ClearFrame();
    Extended DefaultValue() const { return fDefaultValue; }
    void SetDefaultValue(Extended aValue);
    // Whole crowns: "CE" instead of ".".
    void SetTemplateToPayment();

    QFrame* PanelInput;
    QLineEdit* EditInput;
    TRestActionButton* Button1;
    TRestActionButton* Button2;
    TRestActionButton* Button3;
    TRestActionButton* Button4;
    TRestActionButton* Button5;
    TRestActionButton* Button6;
    TRestActionButton* Button7;
    TRestActionButton* Button8;
    TRestActionButton* Button9;
    TRestActionButton* Button0;
    TRestActionButton* ButtonPoint;
    TRestActionButton* ButtonCEc;
    TRestActionButton* ButtonC;

signals:
    // The shown value changed.
    void ValueChanged();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    TRestActionButton* MakeKey(const QString& aName, const QString& aCaption, const QColor& aColor,
                               int aRow, int aColumn);
    void FrameResize();

    TCalculator fCalculator;
    Extended fDefaultValue = 0;
    TTypedInput* fTypedInput = nullptr;
    std::vector<std::pair<QWidget*, int>> fRows; // every control with its row of the design
};
