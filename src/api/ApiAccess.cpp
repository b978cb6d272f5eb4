#include "api/ApiAccess.h"

#include "core/DeviceIdentity.h"
#include "core/Registry.h"
#include "records/DataRestaurant.h"

TApiAccess& GetApiAccess() {
    static TApiAccess access;
    return access;
}

void LoadApiAccess() {
    GetApiAccess() = {LoadRegistry(QStringLiteral("ApiLogin")),
                      LoadRegistry(QStringLiteral("ApiKey"))};
}

namespace {

// The identity reads the machine's firmware tables; it does not change while the program runs.
QString DeviceIDOfThisRun() {
    static const QString id = LoadDeviceID();
    return id;
}

} // namespace

TEnvelopeSources& EnvelopeSources() {
    static TEnvelopeSources sources{DeviceIDOfThisRun, [] { return GetRestaurant().Hash.str(); }};
    return sources;
}
