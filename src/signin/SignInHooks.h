#pragma once

#include "records/BaseDataRestaurant.h"

#include <QString>
#include <functional>

class QRect;

// What the sign-in windows ask of the main window and the updater, which they do not
// include. The program installs the hooks; while one is not set, the request does nothing.
namespace SignInHooks {

// Shows the updater modally with that geometry for the versions the server offers.
using TUpdaterLauncher =
    std::function<void(const TBaseDataRestaurant::TSoftwareVersions&, const QRect&)>;

void SetMainWindowStatus(std::function<void(const QString&)> aHook);
void SetUpdaterLauncher(TUpdaterLauncher aHook);

void MainWindowStatus(const QString& aText);
void LaunchUpdater(const TBaseDataRestaurant::TSoftwareVersions& aVersions, const QRect& aGeometry);

// The launcher of an installation without an updater: it tells the staff so and runs
// nothing (a downloaded package is never started unchecked).
void ReportNoUpdater(const TBaseDataRestaurant::TSoftwareVersions& aVersions, const QRect&);

} // namespace SignInHooks
