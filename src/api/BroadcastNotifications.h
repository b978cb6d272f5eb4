#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TClientRequestDeskItems;

// What a server notification needs from the screens; the UI layer installs it. While a
// hook is not set, its part of the handling does nothing.
struct TBroadcastHooks {
    // The order frame has a desk open, and its name.
    std::function<bool()> IsDeskOpen;
    std::function<QString()> OpenDeskName;
    std::function<int()> OpenDeskID;
    // Replaces the open desk's server lines with the pushed content, without asking the
    // server (the lines added here and not yet saved stay).
    std::function<void(const TClientRequestDeskItems& aPushed, const QString& aDeskName)>
        RefreshSezOffline;
    // The map's room panel is visible; and marking the map for repainting.
    std::function<bool()> IsMapVisible;
    std::function<void()> RequestMapRefresh;
    // The kitchen finished a ticket this terminal sent: "Stůl 12 – chod 2 je hotový".
    std::function<void(const QString& aNotice)> KitchenDone;
};

void SetBroadcastHooks(TBroadcastHooks aHooks);

// Handles one whole notification: a desk's content in the shape of a "ListProductsInDesk"
// answer plus "desk_name", or a finished kitchen ticket ("kitchen_done": the sending
// device, the desk's name and its courses), in the system code page.
void HandleBroadcastNotification(const QByteArray& aMessage);

// A desk name as the notification compares it: letters without their accents, other
// characters outside ASCII as "?".
QString PlainDeskName(const QString& aName);
