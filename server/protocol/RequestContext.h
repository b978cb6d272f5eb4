#pragma once

#include "core/DateTime.h"
#include "protocol/JsonFields.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Database;

// Whether a station has a display connected now.
using DisplayLive = std::function<bool(const QString& station)>;

// What one handler works with: the request's fields, the database inside the request's
// transaction, the calling device and its address, the moment of the request, and the desks it
// changed.
class RequestContext {
public:
    RequestContext(const JsonValue& aRequest, Database& aDatabase, QString aDeviceId, QString aPeer,
                   TDateTime aNow)
        : fFields(aRequest), fDatabase(aDatabase), fDeviceId(std::move(aDeviceId)),
          fPeer(std::move(aPeer)), fNow(aNow) {}

    const JsonFields& fields() const { return fFields; }
    Database& database() const { return fDatabase; }
    const QString& deviceId() const { return fDeviceId; }
    // The caller's address as the log writes it.
    const QString& peer() const { return fPeer; }
    TDateTime now() const { return fNow; }

    // The desk's new content goes to the terminals once the request is committed.
    void deskChanged(int deskId) { fChangedDesks.push_back(deskId); }
    const std::vector<int>& changedDesks() const { return fChangedDesks; }

    // Nothing when the server serves no displays.
    std::optional<bool> displayLive(const QString& station) const {
        return fDisplayLive ? std::optional(fDisplayLive(station)) : std::nullopt;
    }
    void setDisplayLive(DisplayLive aLive) { fDisplayLive = std::move(aLive); }
    // The stations' displays are sent their new events once the request is committed.
    void stationsChanged(const QStringList& stations) { fChangedStations << stations; }
    const QStringList& changedStations() const { return fChangedStations; }

private:
    JsonFields fFields;
    Database& fDatabase;
    QString fDeviceId;
    QString fPeer;
    TDateTime fNow;
    std::vector<int> fChangedDesks;
    DisplayLive fDisplayLive;
    QStringList fChangedStations;
};

using Handler = JsonValue (*)(RequestContext& context);
