/*
 * Routes server notifications to hooks the screens install. A kitchen notice addressed to this
 * device becomes a short text for the KitchenDone hook. Otherwise, when a desk is open, the
 * message is read as a desk-content answer and passed on if it concerns that desk; when no desk is
 * open and the map is enabled and visible, only a repaint is requested. The hooks are one
 * function-local set that SetBroadcastHooks replaces whole, and each hook is tested before it is
 * called.
 */
#include "api/BroadcastNotifications.h"

#include "api/ApiAccess.h"
#include "api/ClientRequestDeskItems.h"
#include "core/LocalSettings.h"
#include "core/TextUtils.h"
#include "platform/Cp1250.h"

#include <QRegularExpression>

namespace {

TBroadcastHooks& Hooks() {
    static TBroadcastHooks hooks;
    return hooks;
}

void ApplyToOpenDesk(const QString& aMessage) {
    const TBroadcastHooks& hooks = Hooks();
    TClientRequestDeskItems pushed;
    pushed.Method = QStringLiteral("ListProductsInDesk");
    // Parsing also fills pushed.Response, whose Status must be true before anything is applied.
    const JsonValue notification = pushed.ParseResponseData(aMessage);
    const JsonValue* deskName = notification.find(u"desk_name");
    if (!deskName || !pushed.Response.Status || !hooks.OpenDeskName)
        return;
    const QString name = deskName->toJson().remove(u'"');
    const QString openName = hooks.OpenDeskName();
    // The desk's id where the server gives it: a closed desk's name may be open again.
    const JsonValue* deskID = notification.find(u"desk_id");
    // Ids are compared when both are present, e.g. "12" against OpenDeskID() 12; otherwise names
    // are compared with accents removed.
    const bool same = deskID && hooks.OpenDeskID
                          ? deskID->text() == QString::number(hooks.OpenDeskID())
                          : PlainDeskName(name) == PlainDeskName(openName);
    if (same && hooks.RefreshSezOffline)
        hooks.RefreshSezOffline(pushed, openName);
}

// True when the message was a kitchen notice, for this terminal or another.
bool HandleKitchenDone(const QString& aMessage) {
    const std::optional<JsonValue> message = JsonValue::parse(aMessage);
    const JsonValue* done = message ? message->find(u"kitchen_done") : nullptr;
    if (!done)
        return false;
    const JsonValue* device = done->find(u"device_id");
    const JsonValue* desk = done->find(u"desk_name");
    const JsonValue* courses = done->find(u"courses");
    // A notice for another device sends no text but still counts as handled, so it never reaches
    // the desk or map handling.
    if (device && desk && courses && EnvelopeSources().DeviceID &&
        device->text() == EnvelopeSources().DeviceID() && Hooks().KitchenDone) {
        // Tables are named by their numbers on the keypad.
        static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
        // A purely numeric name such as "12" becomes "Stůl 12"; a name like "Bar" stays as it is.
        const QString table = number.match(desk->text()).hasMatch()
                                  ? QStringLiteral("Stůl ") + desk->text()
                                  : desk->text();
        Hooks().KitchenDone(table + QStringLiteral(" – chod ") + courses->text() +
                            QStringLiteral(" je hotový"));
    }
    return true;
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
    // The byte search only saves parsing; a message that mentions the word without the key falls
    // through to the handling below.
    if (aMessage.contains("\"kitchen_done\"") && HandleKitchenDone(cp1250::decode(aMessage)))
        return;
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
