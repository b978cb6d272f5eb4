/*
 * Runs the sign-in window's search for the Server application on a worker thread. Execute either
 * waits for the till's own server at the saved address or searches the network, and both paths end
 * in Found or NotFound. Every change to the window goes through OnForm, which runs it on the
 * window's thread and drops it once a stop has been asked for. The last status is also kept under
 * fLock, so another thread can read it through Status and ShowSetConnection while the search
 * writes it.
 */
#include "signin/login/ThreadCheckConnection.h"

#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/login/ServerProbe.h"
#include "signin/login/ServerSearch.h"
#include "signin/login/UsersLoginLarge.h"

#include <QThread>
#include <atomic>
#include <vector>

namespace {

// Search appends the address being tried and the port to this prefix, so the user sees each step.
const QString kSearching = QStringLiteral("Vyhledávám server ... ");
// With kStopCheckMs this gives 100 sleeps of 20 ms between tries, so a stop is noticed within
// about 20 ms.
constexpr int kRetryMs = 2000;
constexpr int kStopCheckMs = 20;

// For example ("srv", 9000) gives srv:9000 inside double quotes, the form used in every status
// message.
QString Quoted(const QString& aServer, int aPort) {
    return u'"' + aServer + u':' + QString::number(aPort) + u'"';
}

} // namespace

TThreadCheckConnection::TThreadCheckConnection(TFormUsersLoginLarge& aForm) : fForm(aForm) {}

// Stops the thread and waits for it, so it can no longer reach fForm after the window has let go
// of it.
TThreadCheckConnection::~TThreadCheckConnection() {
    StopAndWait();
}

QString TThreadCheckConnection::Status() const {
    // Copies under the lock, so a reader on another thread never sees a half-written string.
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
    // Read once, at the start; a later request only takes effect on a new thread.
    const bool searchAsked = fForm.SearchAsked();
    // A saved server identity means the till belongs to a server and waits for it, unless the user
    // asked for a search.
    if (!GetLocalSetingText(QStringLiteral("ServerId")).isEmpty() && !searchAsked)
        WaitForOwnServer(saved, port);
    else
        Search(saved, port, searchAsked);
    aCursorDefault();
    // Skipped after a stop, so a closing window does not start its connection timer.
    if (!TerminatedRunning())
        OnForm([this] { fForm.SearchFinished(); });
}

// After an outage the till keeps trying its own server's address: it never searches or
// switches unasked, and a server there that is another restaurant's is not taken.
void TThreadCheckConnection::WaitForOwnServer(const QString& aSaved, int aPort) {
    const QString own = GetLocalSetingText(QStringLiteral("ServerId"));
    const QString restaurant = GetLocalSetingText(QStringLiteral("ServerRestaurant"));
    Log(QStringLiteral("Čekám na server restaurace ") + restaurant + QStringLiteral(" na adrese ") +
        aSaved);
    for (;;) {
        SetStatus(QStringLiteral("Čekám na server restaurace ") + restaurant +
                      QStringLiteral(" na ") + Quoted(aSaved, aPort) + QStringLiteral(" ..."),
                  true);
        // The probe gets a new flag each round that nothing here sets; a stop is only noticed in
        // Pause, between rounds.
        const std::atomic_bool cancel{false};
        if (ProbeServer(aSaved, aPort, cancel)) {
            const TFoundServer found = IdentifyServer(aSaved, aPort);
            // Only an exact identity match counts. Any other answer is reported, and the loop
            // tries again after the pause.
            if (found.ID == own) {
                Found(aSaved, aPort);
                return;
            }
            const QString other = QStringLiteral("Na adrese ") + Quoted(aSaved, aPort) +
                                  QStringLiteral(" odpovídá jiný server") +
                                  (found.RestaurantName.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" (") + found.RestaurantName + u')') +
                                  QStringLiteral(", než ke kterému terminál patří (") + restaurant +
                                  QStringLiteral("): nepřipojuji se");
            Log(other);
            SetStatus(other, true);
        }
        // Pause fails only on a stop, so the wait always ends as "interrupted", never as "not
        // found".
        if (!Pause(kRetryMs)) {
            NotFound(true);
            return;
        }
    }
}

void TThreadCheckConnection::Search(const QString& aSaved, int aPort, bool aChooseAlways) {
    Log(QStringLiteral("Vyhledávám serverovou aplikaci"));
    // The progress callback shows each address with the saved port, and the stop callback lets the
    // search end early. Every scope is used when the user asked, otherwise SavedFirst.
    TServerSearch search(aSaved, aPort,
                         {[this, aPort](const QString& aAddress) {
                              SetStatus(kSearching + aAddress + u':' + QString::number(aPort) +
                                            QStringLiteral(" ..."),
                                        true);
                          },
                          [this] { return TerminatedRunning(); }},
                         aChooseAlways ? TServerSearch::TScope::Every
                                       : TServerSearch::TScope::SavedFirst);
    const QStringList addresses = search.Run();
    if (addresses.isEmpty() || TerminatedRunning()) {
        // This counts as interrupted when the search itself or the thread was stopped. Only a
        // search that finished with no answer counts as "not found".
        NotFound(search.Stopped() || TerminatedRunning());
        return;
    }
    std::vector<TFoundServer> servers;
    for (const QString& address : addresses)
        servers.push_back(IdentifyServer(address, aPort));
    // A single server is taken without asking, unless the user asked for a search; then even one
    // server goes to the chooser.
    if (servers.size() == 1 && !aChooseAlways) {
        Found(servers.front().Address, aPort);
        return;
    }
    int chosen = -1;
    // chosen stays -1 if OnForm skipped the call because of a stop, and that leads to
    // NotFound(true).
    OnForm([this, &servers, &chosen] { chosen = fForm.ChooseServer(servers); });
    if (chosen < 0 || TerminatedRunning())
        NotFound(true);
    else
        Found(servers[std::size_t(chosen)].Address, aPort);
}

bool TThreadCheckConnection::Pause(int aMs) {
    for (int waited = 0; waited < aMs; waited += kStopCheckMs) {
        if (TerminatedRunning())
            return false;
        QThread::msleep(kStopCheckMs);
    }
    // Checked once more, so a stop during the last sleep still gives false.
    return !TerminatedRunning();
}

void TThreadCheckConnection::SetStatus(const QString& aStatus, bool aShowSetConnection) {
    {
        // The stored copy is updated even when OnForm drops the window call because of a stop.
        std::lock_guard lock(fLock);
        fStatus = aStatus;
        fShowSetConnection = aShowSetConnection;
    }
    OnForm([this, aStatus, aShowSetConnection] { fForm.SetStatus(aStatus, aShowSetConnection); });
}

void TThreadCheckConnection::Found(const QString& aServer, int aPort) {
    // Everything runs as one window call. It sets the API address and port, closes the connection
    // window if it is open, shows the connected status without the link, and saves only the
    // address.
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
    // After a failure the connection settings open, so the user can type an address or ask for a
    // search.
    OnForm([this] { fForm.FrameStatusBarLabelSetConnectionClick(); });
}

void TThreadCheckConnection::OnForm(const std::function<void()>& aWork) {
    // aWork is taken by reference; this relies on Synchronize holding the thread until the window
    // has run it.
    Synchronize([this, &aWork] {
        if (!TerminatedRunning())
            aWork();
    });
}
