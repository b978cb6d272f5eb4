#pragma once

#include <QLineEdit>

// A quantity box of the stock taking: digits, one decimal separator (a point turns into
// the system's own) and Backspace; every other key is dropped.
class TStockInput : public QLineEdit {
    Q_OBJECT
public:
    explicit TStockInput(int aProductID, QWidget* aParent = nullptr);

    int ProductID() const { return fProductID; }
    // Whether the key passes the box's rule for the text it already holds.
    static bool Accepts(const QString& aText, QChar aKey);

signals:
    void Entered(TStockInput* aInput);
    void Left(TStockInput* aInput);

protected:
    void keyPressEvent(QKeyEvent* aEvent) override;
    void focusInEvent(QFocusEvent* aEvent) override;
    void focusOutEvent(QFocusEvent* aEvent) override;

private:
    int fProductID;
};
