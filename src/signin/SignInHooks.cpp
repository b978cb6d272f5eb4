/*
 * Keeps the main window's status hook and the updater launcher in function-local statics, which
 * are created on first use whatever the start-up order. The setters replace a hook, and an empty
 * function unsets it. The callers do nothing while their hook is empty. ReportNoUpdater fits the
 * launcher signature: it only logs the offered version and tells the staff.
 */
#include "signin/SignInHooks.h"

#include "core/Log.h"
#include "core/SupportLibrary.h"

namespace SignInHooks {
namespace {

std::function<void(const QString&)>& StatusHook() {
    static std::function<void(const QString&)> instance;
    return instance;
}

TUpdaterLauncher& UpdaterHook() {
    static TUpdaterLauncher instance;
    return instance;
}

} // namespace

void SetMainWindowStatus(std::function<void(const QString&)> aHook) {
    StatusHook() = std::move(aHook);
}

void SetUpdaterLauncher(TUpdaterLauncher aHook) {
    UpdaterHook() = std::move(aHook);
}

void MainWindowStatus(const QString& aText) {
    // An unset hook is checked first, because calling an empty std::function would throw.
    if (StatusHook())
        StatusHook()(aText);
}

void LaunchUpdater(const TBaseDataRestaurant::TSoftwareVersions& aVersions,
                   const QRect& aGeometry) {
    if (UpdaterHook())
        UpdaterHook()(aVersions, aGeometry);
}

void ReportNoUpdater(const TBaseDataRestaurant::TSoftwareVersions& aVersions, const QRect&) {
    Log(QStringLiteral("Aktualizace na verzi ") + aVersions.Bar.str() +
        QStringLiteral(" nebyla spuštěna: program pro aktualizaci není nainstalován"));
    Zprava(QStringLiteral("Tato instalace neobsahuje program pro aktualizaci. Verzi ") +
           aVersions.Bar.str() +
           QStringLiteral(" nainstalujte instalačním balíčkem od správce systému."));
}

} // namespace SignInHooks
