#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Shown when the server refuses this terminal: the device's identification for the
// administrator, and the API user name and application key to register with. Ends with
// "OK" once the server accepts the terminal.
class TFormDeviceView : public QDialog {
    Q_OBJECT
public:
    explicit TFormDeviceView(QWidget* aParent = nullptr);

    // Empties the device identification.
    void ClearForm();
    void SetAccess(const QString& aLogin, const QString& aKey);
    void SetDeviceID(const QString& aDeviceID);

    QLabel* LabelNotice = nullptr;
    QLineEdit* EditLogin = nullptr;
    // The key is a secret: hidden unless the user asks to see it.
    QLineEdit* EditAppKey = nullptr;
    QCheckBox* CheckShowKey = nullptr;
    QPlainTextEdit* MemoDeviceID = nullptr;
    QLabel* LabelHelp = nullptr;
    QLabel* LabelCopy = nullptr;
    QPushButton* ButtonOverit = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void ButtonOveritClick();
    void CopyClick();
};
