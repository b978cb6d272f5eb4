#pragma once

#include "net/RequestConnection.h"
#include "net/SocketHandle.h"

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <vector>

// Accepts the terminals' request connections on the event loop, each served by its own
// RequestConnection.
class RequestListener : public QObject {
public:
    RequestListener(Dispatcher& aDispatcher, KeyChecks& aKeyChecks, ConnectionLimits aLimits,
                    QObject* aParent = nullptr);
    ~RequestListener() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    void close();

private:
    void acceptNext();
    // Room for one more connection from the peer, made by closing an idle one, else the oldest
    // whose caller is not known yet, when needed; false when there is none to close.
    bool makeRoom(const QString& peer);
    // Room in the budget, made by dropping the oldest connection other than aFor that holds a
    // request of a caller not known yet.
    bool makeBudgetRoom(const RequestConnection* aFor);
    void pauseAccepting();
    void finished(RequestConnection* connection);

    Dispatcher& fDispatcher;
    KeyChecks& fKeyChecks;
    ConnectionLimits fLimits;
    RequestBudget fBudget;
    SocketHandle fSocket;
    std::unique_ptr<QSocketNotifier> fAcceptable;
    std::vector<std::unique_ptr<RequestConnection>> fOpen;
    // A connection ends inside its own notifier or timer, where deleting it is not safe; it
    // waits here for the next wakeup of the listener.
    std::vector<std::unique_ptr<RequestConnection>> fFinished;
};
