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
    // The desk's id where the server gives it: a closed desk's name may be open again.
    const JsonValue* deskID = notification.find(u"desk_id");
    const bool same = deskID && hooks.OpenDeskID
                          ? deskID->text() == QString::number(hooks.OpenDeskID())
                          : PlainDeskName(name) == PlainDeskName(openName);
    if (same && hooks.RefreshSezOffline)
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
