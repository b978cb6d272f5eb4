/*
 * Keeps the UI callbacks in one function-local struct and forwards each refresh to its callback,
 * doing nothing when none is installed. Installing again replaces the earlier hook, and installing
 * an empty function removes it.
 */
#include "records/RecordHooks.h"

namespace RecordHooks {
namespace {

struct Hooks {
    std::function<void(const TLogedUserView&)> logedUser;
    std::function<void()> categories;
    std::function<void()> products;
};

Hooks& hooks() {
    // A function-local static, so records that refresh during static initialization still find the
    // hooks constructed.
    static Hooks installed;
    return installed;
}

} // namespace

void SetLogedUserRefresh(std::function<void(const TLogedUserView&)> aHook) {
    hooks().logedUser = std::move(aHook);
}

void SetCategoriesRefresh(std::function<void()> aHook) {
    hooks().categories = std::move(aHook);
}

void SetProductsRefresh(std::function<void()> aHook) {
    hooks().products = std::move(aHook);
}

void RefreshLogedUserView(const TLogedUserView& aView) {
    if (hooks().logedUser)
        hooks().logedUser(aView);
}

void RefreshCategories() {
    if (hooks().categories)
        hooks().categories();
}

void RefreshProducts() {
    if (hooks().products)
        hooks().products();
}

} // namespace RecordHooks
