#include "signin/login/ThreadCheckConnection.h"

#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/login/ServerSearch.h"
#include "signin/login/UsersLoginLarge.h"

namespace {

const QString kSearching = QStringLiteral("Vyhledávám server ... ");

QString Quoted(const QString& aServer, int aPort) {
    return u'"' + aServer + u':' + QString::number(aPort) + u'"';
}

} // namespace

TThreadCheckConnection::TThreadCheckConnection(TFormUsersLoginLarge& aForm) : fForm(aForm) {}

TThreadCheckConnection::~TThreadCheckConnection() {
    StopAndWait();
}

QString TThreadCheckConnection::Status() const {
    std::lock_guard lock(fLock);
    return fStatus;
}

bool TThreadCheckConnection::ShowSetConnection() const {
    std::lock_guard lock(fLock);
    return fShowSetConnection;
}

void TThreadCheckConnection::Execute() {
    aCursorAppStart();
    SetStatus(kSearching, true);
    Log(QStringLiteral("Načtění předchozí adresy a komunikačního portu serverové aplikace"));
    const QString saved = GetLocalSetingText(QStringLiteral("Server"));
    const int port = GetLocalSetingInt(QStringLiteral("Port"));
    Log(QStringLiteral("Vyhledávám serverovou aplikaci"));

    TServerSearch search(saved, port,
                         {[this, port](const QString& aAddress) {
                              SetStatus(kSearching + aAddress + u':' + QString::number(port) +
                                            QStringLiteral(" ..."),
                                        true);
                          },
                          [this] { return TerminatedRunning(); }});
    const auto server = search.Run();
    if (server && !TerminatedRunning())
        Found(*server, port);
    else
        NotFound(search.Stopped() || TerminatedRunning());

    aCursorDefault();
    if (!TerminatedRunning())
        OnForm([this] { fForm.SearchFinished(); });
}

void TThreadCheckConnection::SetStatus(const QString& aStatus, bool aShowSetConnection) {
    {
        std::lock_guard lock(fLock);
        fStatus = aStatus;
        fShowSetConnection = aShowSetConnection;
    }
    OnForm([this, aStatus, aShowSetConnection] { fForm.SetStatus(aStatus, aShowSetConnection); });
}

void TThreadCheckConnection::Found(const QString& aServer, int aPort) {
    OnForm([this, aServer, aPort] {
        ClientAPI().SetServerIP(aServer);
        ClientAPI().SetPort(aPort);
        // Typing an address by hand is no longer needed.
        TFormConnectionSeting& settings = fForm.ConnectionWindow();
        if (settings.isVisible())
            settings.accept();
        fForm.SetStatus(QStringLiteral("Jste připojen k ") + Quoted(aServer, aPort), false);
        SetLocalSeting(QStringLiteral("Server"), aServer);
    });
}

void TThreadCheckConnection::NotFound(bool aStopped) {
    Log(aStopped ? QStringLiteral("Vyhledávání serverové aplikace bylo přerušeno")
                 : QStringLiteral("Serverová aplikace nebyla nalezena"));
    SetStatus(aStopped ? QStringLiteral("Vyhledávání serveru bylo přerušeno!")
                       : QStringLiteral("Server nebyl nalezen!"),
              true);
    aSetError(QStringLiteral("Serverová aplikace nebyla v lokální síti nalezena"));
    OnForm([this] { fForm.FrameStatusBarLabelSetConnectionClick(); });
}

void TThreadCheckConnection::OnForm(const std::function<void()>& aWork) {
    Synchronize([this, &aWork] {
        if (!TerminatedRunning())
            aWork();
    });
}
