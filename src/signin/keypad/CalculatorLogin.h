#pragma once

#include "screens/calculator/Calculator.h"
#include "screens/calculator/CalculatorDisplay.h"

#include <QFrame>
#include <QLineEdit>
#include <array>
#include <memory>

class TRestActionButton;

// The numeric keypad of the sign-in window: the typed code, masked, and "LOGIN".
class TFrameCalculatorLogin : public QFrame, public TCalculatorDisplay {
    Q_OBJECT
public:
    explicit TFrameCalculatorLogin(QWidget* aParent = nullptr);
    ~TFrameCalculatorLogin() override;

    // The height of a key row for a keypad of that height.
    static int ButtonHeightFor(int aKeypadHeight);

    void ClearFrame();
    // The model's value changed: it replaces the box's text.
    void SetValue(const QString& aValue) override;
    void RefreshValue();
    TCalculator& GetCalculator();
    QPoint GetPanelInputPosition() const;
    // The digit keys, "C" and "CE" get aKeyFontSize, everything else aFontSize.
    void SetFont(const QString& aFontName, int aKeyFontSize, int aFontSize);

    QFrame* PanelInput = nullptr;
    QLineEdit* EditInput = nullptr;
    std::array<TRestActionButton*, 10> Buttons{}; // Button0 … Button9
    TRestActionButton* ButtonC = nullptr;
    TRestActionButton* ButtonCE = nullptr;
    TRestActionButton* ButtonLogin = nullptr;

signals:
    // "LOGIN" with the code in the box.
    void LoginRequested(const QString& aCode);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    TRestActionButton* CreateKey(const QString& aCaption, const QColor& aColor);
    void CentreInput();
    void FrameResize();

    std::unique_ptr<TCalculator> fCalculator;
    bool InputCleared = true;
};
