#pragma once

#include "signin/users/ListUsers.h"

#include <QLabel>
#include <QScrollArea>
#include <memory>

class TRestActionButton;

// The list of users to sign in as: a button per user with an icon to its left, in a
// vertically scrolling frame, and a notice when the restaurant has no users yet.
class TFrameUsersList : public QScrollArea {
    Q_OBJECT
public:
    explicit TFrameUsersList(QWidget* aParent = nullptr);
    ~TFrameUsersList() override;

    // Loads the users from the server; on success rebuilds the list, selects the first
    // user and shows the notice when there is none. A failed load changes nothing.
    void RefreshSez();
    // The same load, without selecting anyone or touching the notice.
    void RefreshSezData();
    void ClearFrame();

    TListUsers& GetUsers();
    void SetFont(const QString& aFontName, int aFontSize);
    // Checks the clicked user's button alone and hands that user on.
    void SelectUser(TRestActionButton* aButton);

    // Where the list places its buttons and icons.
    QWidget* Content() const { return fContent; }
    // The list's buttons changed: the scrolled area follows them.
    void ContentChanged();

    QLabel* StaticText1 = nullptr;
    TRestActionButton* ButtonRefresh = nullptr;

signals:
    // The user to sign in as; null when the clicked button's user is not in the list.
    void UserSelected(const TDataUser* aUser);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void wheelEvent(QWheelEvent* aEvent) override;

private:
    bool LoadUsers(bool aSelectFirst);
    void PlaceNotice();

    QWidget* fContent;
    std::unique_ptr<TListUsers> fUsers;
};
