/*
 * Keeps the sign-in list's users together with one left-aligned name button and one square icon
 * per user, all placed on the frame's content widget. Add stacks each new entry below the lowest
 * button, connects its click to the frame's SelectUser and asks the frame to resize its content.
 * Clear drops views and users and does the same. Users and views are appended in pairs, so
 * position i in fItems and in fViews always belongs to the same user, and Buttons returns them in
 * that order.
 */
#include "signin/users/ListUsers.h"

#include "core/ViewSettings.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "signin/users/UserIcons.h"
#include "signin/users/UsersList.h"

#include <algorithm>

namespace {

const QColor kCheckedColor(0x54, 0xE4, 0x4E);
constexpr int kWidthReserve = 25;

} // namespace

TListUsers::TListUsers(TFrameUsersList& aFrame) : fFrame(aFrame) {}

TListUsers::~TListUsers() = default;

void TListUsers::Add(std::unique_ptr<TDataUser> aUser, bool aSelect) {
    // The terminal keeps no one's code or chip.
    aUser->Pin = 0;
    aUser->Chip.clear();

    // The icon takes a height-by-height square at x 0 and the button starts one spacing to its
    // right. Example: height 60, spacing 5, frame width 400 puts the icon at 0..59 and the button
    // at x 65 with width 400 - 60 - 25 = 315.
    const int height = ViewSettings().ButtonHeight;
    // Computed before the new view is pushed, so the new entry is measured against the existing
    // ones only.
    const int top = NextTop();
    QWidget* content = fFrame.Content();

    auto button = std::make_unique<TRestActionButton>(content);
    button->setGeometry(ViewSettings().SpaceBetweenButtons + height, top,
                        fFrame.width() - height - kWidthReserve, height);
    button->setText(aUser->Name);
    button->SetCaptionAlign(taLeft);
    button->SetBackColor(Palette::kField);
    button->SetBackColorChecked(kCheckedColor);
    button->setFont(fFrame.font());
    button->SetFontColor(Qt::black);
    button->setCursor(Qt::PointingHandCursor);
    button->SetTag(aUser->ID);
    // A raw pointer is kept because the button is moved into fViews below; the object itself stays
    // put, so both the lambda and the final click can use it.
    TRestActionButton* clicked = button.get();
    QObject::connect(clicked, &QAbstractButton::clicked, &fFrame,
                     [this, clicked] { fFrame.SelectUser(clicked); });
    button->show();

    auto icon = std::make_unique<QLabel>(content);
    icon->setGeometry(0, top, height, height);
    icon->setPixmap(aUser->IsManager ? ManagerIcon(height) : UserIcon(height));
    icon->setScaledContents(true);
    icon->show();

    fItems.push_back(std::move(aUser));
    fViews.push_back({std::move(button), std::move(icon)});
    // Resizing before the click means the content already includes the new button when selection
    // emits.
    fFrame.ContentChanged();
    // The click comes after the user is stored, so SelectUser's Find can locate the user by the
    // button's tag.
    if (aSelect)
        clicked->click();
}

// A linear search; with duplicate IDs the earliest added user wins.
TDataUser* TListUsers::Find(int aID) const {
    const auto found = std::find_if(fItems.begin(), fItems.end(),
                                    [aID](const auto& aUser) { return aUser->ID == aID; });
    return found == fItems.end() ? nullptr : found->get();
}

void TListUsers::Clear() {
    fViews.clear();
    fItems.clear();
    fFrame.ContentChanged();
}

std::vector<TRestActionButton*> TListUsers::Buttons() const {
    std::vector<TRestActionButton*> buttons;
    for (const TEntryView& view : fViews)
        buttons.push_back(view.Button.get());
    return buttons;
}

// Returns 0 for an empty list, otherwise the lowest bottom edge plus one spacing. Example: a
// button at top 0 with height 60 has bottom() 59, so the next top is 59 + 1 + 5 = 65.
int TListUsers::NextTop() const {
    int top = 0;
    for (const TEntryView& view : fViews)
        top = std::max(top,
                       view.Button->geometry().bottom() + 1 + ViewSettings().SpaceBetweenButtons);
    return top;
}
