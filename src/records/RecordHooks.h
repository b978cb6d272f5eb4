#pragma once

#include <QString>
#include <functional>

// The screen updates the records ask for. The model never includes a window: the
// UI layer installs these hooks; while a hook is not set, the request does nothing.
namespace RecordHooks {

// What the main window shows for the signed-in user.
struct TLogedUserView {
    QString Label;
    bool LogoutVisible = false;
    bool IsManager = false; // picks the user's icon
};

void SetLogedUserRefresh(std::function<void(const TLogedUserView&)> aHook);
void SetCategoriesRefresh(std::function<void()> aHook);
void SetProductsRefresh(std::function<void()> aHook);

void RefreshLogedUserView(const TLogedUserView& aView);
void RefreshCategories();
void RefreshProducts();

} // namespace RecordHooks
