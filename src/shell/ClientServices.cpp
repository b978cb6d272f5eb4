#include "shell/ClientServices.h"

#include "api/BroadcastNotifications.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestTimeline.h"
#include "core/Version.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"
#include "screens/order/DeskOperations.h"
#include "shell/FormMain.h"

TMainServices ClientServices() {
    TMainServices s;
    s.ServerAddress = [] { return ClientAPI().GetServerIP(); };
    s.ServerPort = [] { return ClientAPI().GetPort(); };
    s.LastActivity = [] { return ClientAPI().GetLastActivity(); };
    s.IsToLongInactivity = [] { return ClientAPI().IsToLongInactivity(); };
    s.ClearInactivity = [] { ClientAPI().ClearInactivity(); };
    s.SendTimeline = [](const JsonValue& aEntries) {
        TClientRequestTimeline request(aEntries, GetVersion());
        return request.Execute() && request.Response.Status;
    };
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

void InstallNotificationHooks() {
    TBroadcastHooks hooks;
    hooks.IsDeskOpen = [] {
        TFormMain* form = GetFormMain();
        // The map hides the startup table the bill holds: the map is what follows then.
        return form && form->Desk().GetDesk() != nullptr && !form->MapMode();
    };
    hooks.OpenDeskName = [] {
        TFormMain* form = GetFormMain();
        return form ? form->Desk().DeskName() : QString();
    };
    hooks.RefreshSezOffline = [](const TClientRequestDeskItems& aPushed, const QString& aDeskName) {
        if (TFormMain* form = GetFormMain())
            form->Desk().RefreshSezOffline(aPushed, aDeskName);
    };
    hooks.IsMapVisible = [] {
        TFormMain* form = GetFormMain();
        return form && form->MapMode();
    };
    hooks.RequestMapRefresh = [] {
        if (TFormMain* form = GetFormMain())
            form->SetRefreshPending(true);
    };
    SetBroadcastHooks(std::move(hooks));
}
