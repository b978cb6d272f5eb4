#pragma once

#include "display/EventStreams.h"
#include "display/HttpRequest.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <functional>

class Database;
class QTcpSocket;
struct DisplayRoute;
struct DisplayTicketRow;

// The kitchen and bar displays on their own port: the page of each station, its event stream
// and the cook's actions, which change the board and reach every page of the station.
class DisplayServer : public QObject {
public:
    static constexpr int kMaxConnections = 64;
    static constexpr int kMaxPerPeer = 16;
    // Every screen of a restaurant, several times over.
    static constexpr int kMaxStreams = 256;
    static constexpr int kRequestTimeoutMs = 10000;

    // Told of the tickets whose last item a cook bumped.
    using Finished = std::function<void(const DisplayTicketRow& ticket)>;

    DisplayServer(Database& aDatabase, QMap<QString, AgeLimits> aTimes, Finished aFinished,
                  QObject* aParent = nullptr);
    ~DisplayServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    void close();
    bool live(const QString& station) const { return fStreams.live(station); }
    void stationsChanged(const QStringList& stations) { fStreams.stationsChanged(stations); }

private:
    void accept();
    void read(QTcpSocket* socket);
    void serve(QTcpSocket* socket, const HttpRequest& request);
    void act(QTcpSocket* socket, const DisplayRoute& route, const HttpRequest& request);
    void statistics(QTcpSocket* socket, const DisplayRoute& route);
    void release(QTcpSocket* socket);

    Database& fDatabase;
    Finished fFinished;
    QTcpServer fServer;
    QMap<QString, AgeLimits> fTimes;
    EventStreams fStreams;
    QHash<QTcpSocket*, HttpRequest> fReading;
};
