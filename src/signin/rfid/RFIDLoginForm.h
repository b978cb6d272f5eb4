#pragma once

#include <QDialog>
#include <QLabel>

class TRestActionButton;

// Reads a chip through a reader that types like a keyboard and signs its owner in. The
// collected code goes to the server as a login by code alone, and the server decides whose
// chip it is; the terminal keeps no chip codes.
class TRFIDLoginFrom : public QDialog {
    Q_OBJECT
public:
    explicit TRFIDLoginFrom(QWidget* aParent = nullptr);

    QLabel* LabelNadpis = nullptr;
    QLabel* Label1 = nullptr;
    TRestActionButton* ButtonClose = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void keyPressEvent(QKeyEvent* aEvent) override;

private:
    void SignIn();
};

// Shows the chip window modally over aParent; returns the modal result.
int ShowChipLogin(TRFIDLoginFrom& aWindow, QWidget* aParent);
