#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The server's address and port typed by hand when the search found nothing; a working
// address is kept for the next start. Ends with "OK" once connected.
class TFormConnectionSeting : public QDialog {
    Q_OBJECT
public:
    // The result when the user asks for a search of the network ("Hledat server").
    static constexpr int kSearchAsked = 2;

    explicit TFormConnectionSeting(QWidget* aParent = nullptr);

    // Empties the boxes and leaves manual mode.
    void ClearForm();
    void SetModeManually();
    bool ModeManually() const { return fModeManually; }

    QLabel* Label1 = nullptr;
    QLineEdit* EditHostName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditPort = nullptr;
    QLabel* LabelSearch = nullptr;
    QPushButton* ButtonConnect = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonSearch = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void ButtonConnectClick();

    bool fModeManually = false;
};
