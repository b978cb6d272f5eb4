#pragma once

#include "display/AgeLimits.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

class Database;
class QTcpSocket;

// The display pages' open event streams, by station. A stream starts with the station's
// tickets as they are (a page that comes back with the number of the last event it has gets
// only the events after it), then each new event once, in order, and a heartbeat every
// second by which a page knows its server is there and what time it is on the server.
class EventStreams : public QObject {
public:
    static constexpr int kHeartbeatMs = 1000;
    // A page that does not read what it is sent is dropped; it comes back for what it missed.
    static constexpr qint64 kMaxUnsent = 1 << 20;

    EventStreams(Database& aDatabase, QMap<QString, AgeLimits> aTimes, QObject* aParent = nullptr);
    ~EventStreams() override;

    // Takes over the socket whose request asked for the station's events.
    void open(QTcpSocket* aSocket, const QString& aStation, std::optional<int> aAfter);
    void stationsChanged(const QStringList& aStations);
    bool live(const QString& aStation) const;
    qsizetype count() const { return qsizetype(fStreams.size()); }
    void closeAll();

private:
    struct Stream {
        QTcpSocket* socket;
        QString station;
        int sent; // the number of the last event the page has
    };

    void sendSnapshot(Stream& aStream);
    void sendEventsAfter(Stream& aStream);
    void write(Stream& aStream, const QByteArray& aBytes);
    void heartbeat();
    void drop(QTcpSocket* aSocket);

    Database& fDatabase;
    QMap<QString, AgeLimits> fTimes;
    std::vector<Stream> fStreams;
    QTimer fHeartbeat;
};
