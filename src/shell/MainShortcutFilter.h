#pragma once

#include "shell/MainShortcuts.h"

#include <QObject>

class TDataProduct;
class TFormMain;

// The main window's keyboard shortcuts, taken from the application's key events while a
// user is signed in and the main window is the active window.
class TMainShortcutFilter : public QObject, public TMainCommands {
    Q_OBJECT
public:
    explicit TMainShortcutFilter(TFormMain& aForm);
    ~TMainShortcutFilter() override;

    void ClickKey(const QString& aCaption) override;
    void ClearKeypadAndLines() override;
    QString KeypadText() const override;
    void ClearKeypad() override;
    bool AddProductByEan(const QString& aCode) override;
    bool AddProductByPlu(const QString& aCode) override;
    void ShowInventura() override;
    void ShowUzaverka() override;
    void ShowClosedOrders() override;
    void PrintSlipTicket() override;
    void WriteScaleWeight() override;
    int LineCount() const override;
    bool AnyLineChecked() const override;
    void ClickFirstLine() override;
    void CheckPrev() override;
    void CheckNext() override;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    bool AddOne(const TDataProduct& aProduct);

    TFormMain& fForm;
};
