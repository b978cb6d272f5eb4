#pragma once

#include "signin/login/FoundServer.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

class TDataUser;
class TDataUserInForm;
class TFrameCalculatorLogin;
class TFrameUsersList;
class TRestActionButton;
class TFrameStatusBar;
class TFormConnectionSeting;
class TFormDeviceView;
class TThreadCheckConnection;

// The sign-in window. On its first showing it searches for the Server application, then
// registers the terminal, shows the restaurant and its users, and signs the picked user in
// with the typed code. It ends with "OK" when the server accepts the login; any other end
// ends the program.
class TFormUsersLoginLarge : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 200;

    // The connection and device windows are the ones it opens.
    TFormUsersLoginLarge(TFormConnectionSeting& aConnection, TFormDeviceView& aDevice,
                         QWidget* aParent = nullptr);
    ~TFormUsersLoginLarge() override;

    void ClearForm();
    // The next showing searches for the server again.
    void Restart() { OnlyOne = true; }
    TDataUser& GetUser();
    // Copies the user (none clears the selection) and readies the keypad for the code.
    void SetSelectedUser(const TDataUser* aUser);
    // The login with the picked user and the typed code; closes the window with "OK" when
    // the server accepts it.
    bool CheckLogin(const QString& aCode);
    void SetStatus(const QString& aStatus, bool aShowSetConnection);
    int GetButtonHeight() const;

    // Opens the connection settings for an address typed by hand; "OK" goes on with the
    // connection, anything else ends the program.
    void FrameStatusBarLabelSetConnectionClick();
    // The search has ended: the keypad works and the connection follows.
    void SearchFinished();
    // Ends the sign-in without success, and so the program.
    void Terminate() { reject(); }
    // Any end but "OK" stops the search and the connection first.
    void done(int aResult) override;

    QLabel* ImageUsers = nullptr;
    QLabel* LabelUsers = nullptr;
    TFrameUsersList* FrameUsers = nullptr;
    QWidget* PanelInfo = nullptr;
    QLabel* ImageHome = nullptr;
    QLabel* LabelRestaurace = nullptr;
    QLabel* ImageSelectedUser = nullptr;
    QLabel* LabelSelectedUser = nullptr;
    TFrameCalculatorLogin* FrameCalculator = nullptr;
    TRestActionButton* ButtonClose = nullptr;
    TRestActionButton* ButtonNewVersion = nullptr;
    TFrameStatusBar* FrameStatusBar = nullptr;
    QTimer TimerStart;

    // The connection window the search closes once it found the server.
    TFormConnectionSeting& ConnectionWindow() { return fConnection; }
    // The user asked for a search ("Hledat server"): the network is searched even by a till
    // that belongs to a server, and the user picks from what answers.
    bool SearchAsked() const { return fSearchAsked; }
    // The chooser over the servers found; the index picked, or -1.
    int ChooseServer(const std::vector<TFoundServer>& aServers);

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void FormActivate();
    void FormResize();
    void TimerStartTimer();
    // A till that belongs to a server talks only to that one: another at its address is
    // refused before the terminal's key goes there, and the search goes on.
    bool OwnServerAnswers();
    // Registers the terminal until the server accepts it or the user gives up.
    bool RegisterTerminal();
    // The server the terminal registered with is its own from now on.
    void KeepServer();
    void ShowConnected();
    void ButtonNewVersionClick();
    TDataUserInForm& SelectedUser();

    bool OnlyOne = true;
    std::atomic_bool fSearchAsked = false;
    std::unique_ptr<TThreadCheckConnection> CheckConnection;
    TFormConnectionSeting& fConnection;
    TFormDeviceView& fDevice;
    std::unique_ptr<TDataUserInForm> User;
};
