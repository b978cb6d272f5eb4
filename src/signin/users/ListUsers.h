#pragma once

#include "data/Data.h"
#include "records/DataUser.h"

#include <QLabel>
#include <memory>
#include <vector>

class TFrameUsersList;
class TRestActionButton;

// The users of the sign-in list; each entry has its button and icon on the list's frame,
// kept in step with the entries.
class TListUsers {
public:
    explicit TListUsers(TFrameUsersList& aFrame);
    ~TListUsers();

    // Appends the user with a button below the others; aSelect clicks the new button.
    void Add(std::unique_ptr<TDataUser> aUser, bool aSelect);
    // The first user with that ID, or null.
    TDataUser* Find(int aID) const;
    void Clear();

    const TOwningList<TDataUser>& Items() const { return fItems; }
    std::size_t Count() const { return fItems.size(); }
    // The user buttons, top to bottom.
    std::vector<TRestActionButton*> Buttons() const;

private:
    struct TEntryView {
        std::unique_ptr<TRestActionButton> Button;
        std::unique_ptr<QLabel> Icon;
    };

    int NextTop() const;

    TFrameUsersList& fFrame;
    TOwningList<TDataUser> fItems;
    std::vector<TEntryView> fViews; // on the frame's content, which would free them last
};
