/*
 * Builds the main window's service table, each entry a lambda that calls the process-wide request
 * client, broadcast client or caches when invoked, so no client object is captured.
 * InstallNotificationHooks binds the broadcast hooks to one main window by reference. The window
 * must therefore outlive the installed hooks, or SetBroadcastHooks({}) must run before it is
 * destroyed.
 */
#include "shell/ClientServices.h"

#include "api/BroadcastNotifications.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestTimeline.h"
#include "api/bill/DeskOperations.h"
#include "core/Version.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"
#include "screens/summary/FrameStatusBar.h"
#include "shell/FormMain.h"

TMainServices ClientServices() {
    TMainServices s;
    s.ServerAddress = [] { return ClientAPI().GetServerIP(); };
    s.ServerPort = [] { return ClientAPI().GetPort(); };
    s.LastActivity = [] { return ClientAPI().GetLastActivity(); };
    s.IsToLongInactivity = [] { return ClientAPI().IsToLongInactivity(); };
    s.ClearInactivity = [] { ClientAPI().ClearInactivity(); };
    // Succeeds only when the request runs and the server's response status is true; the program
    // version travels with the entries.
    s.SendTimeline = [](const JsonValue& aEntries) {
        TClientRequestTimeline request(aEntries, GetVersion());
        return request.Execute() && request.Response.Status;
    };
    // Only a cache that is not ready is downloaded again; a ready cache is left alone.
    s.DownloadStaleCaches = [] {
        if (!GetProductsCache().IsReady())
            GetProductsCache().Download(true);
        if (!GetCategoriesCache().IsReady())
            GetCategoriesCache().Download(true);
    };
    s.CloseRequestSocket = [] { ClientAPI().Close(); };
    s.BroadcastActive = [] { return BroadcastClientAPI().BcastSocketActive(); };
    s.BroadcastSocketActive = [] { return BroadcastClientAPI().BcastSocketActive(); };
    s.OpenBroadcastSession = [] { BroadcastClientAPI().OpenBroadcastSession(); };
    return s;
}

void InstallNotificationHooks(TFormMain& aForm) {
    TBroadcastHooks hooks;
    hooks.IsDeskOpen = [&aForm] {
        // The map hides the startup table the bill holds: the map is what follows then.
        return aForm.Desk().GetDesk() != nullptr && !aForm.MapMode();
    };
    hooks.OpenDeskName = [&aForm] { return aForm.Desk().DeskName(); };
    hooks.OpenDeskID = [&aForm] { return aForm.MainBill().DeskID(); };
    // The desk is refreshed from the pushed request's snapshot; the string argument is not used.
    hooks.RefreshSezOffline = [&aForm](const TClientRequestDeskItems& aPushed, const QString&) {
        aForm.Desk().RefreshSezOffline(aPushed.Snapshot());
    };
    hooks.IsMapVisible = [&aForm] { return aForm.MapMode(); };
    // No refresh happens here; the pending flag is set for the lifecycle to act on.
    hooks.RequestMapRefresh = [&aForm] { aForm.SetRefreshPending(true); };
    // findChild searches the whole child tree for the first status bar; without one, the notice is
    // dropped.
    hooks.KitchenDone = [&aForm](const QString& aNotice) {
        if (auto* status = aForm.findChild<TFrameStatusBar*>())
            status->AddNotice(aNotice);
    };
    SetBroadcastHooks(std::move(hooks));
}
