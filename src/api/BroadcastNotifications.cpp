#include "api/BroadcastNotifications.h"

#include "api/ClientRequestDeskItems.h"
#include "core/LocalSettings.h"
#include "core/TextUtils.h"
#include "platform/Cp1250.h"

namespace {

TBroadcastHooks& Hooks() {
    static TBroadcastHooks hooks;
    return hooks;
}

void ApplyToOpenDesk(const QString& aMessage) {
    const TBroadcastHooks& hooks = Hooks();
    TClientRequestDeskItems pushed;
    pushed.Method = QStringLiteral("ListProductsInDesk");
    const JsonValue notification = pushed.ParseResponseData(aMessage);
    const JsonValue* deskName = notification.find(u"desk_name");
    if (!deskName || !pushed.Response.Status || !hooks.OpenDeskName)
        return;
    const QString name = deskName->toJson().remove(u'"');
    const QString openName = hooks.OpenDeskName();
    if (PlainDeskName(name) == PlainDeskName(openName) && hooks.RefreshSezOffline)
        hooks.RefreshSezOffline(pushed, openName);
}

} // namespace

void SetBroadcastHooks(TBroadcastHooks aHooks) {
    Hooks() = std::move(aHooks);
}

QString PlainDeskName(const QString& aName) {
    return StringToEncoding(aName, 20127);
}

void HandleBroadcastNotification(const QByteArray& aMessage) {
    const TBroadcastHooks& hooks = Hooks();
    if (hooks.IsDeskOpen && hooks.IsDeskOpen()) {
        // A notification that cannot be read, or is for another desk, changes nothing.
        try {
            ApplyToOpenDesk(cp1250::decode(aMessage));
        } catch (const std::exception&) {
        }
    } else if (GetLocalSetingBool(QStringLiteral("EnableMap")) && hooks.IsMapVisible &&
               hooks.IsMapVisible() && hooks.RequestMapRefresh) {
        hooks.RequestMapRefresh();
    }
}
