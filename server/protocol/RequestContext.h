#pragma once

#include "core/DateTime.h"
#include "protocol/JsonFields.h"

#include <vector>

class Database;

// What one handler works with: the request's fields, the database inside the request's
// transaction, the calling device, the moment of the request, and the desks it changed.
class RequestContext {
public:
    RequestContext(const JsonValue& aRequest, Database& aDatabase, QString aDeviceId,
                   TDateTime aNow)
        : fFields(aRequest), fDatabase(aDatabase), fDeviceId(std::move(aDeviceId)), fNow(aNow) {}

    const JsonFields& fields() const { return fFields; }
    Database& database() const { return fDatabase; }
    const QString& deviceId() const { return fDeviceId; }
    TDateTime now() const { return fNow; }

    // The desk's new content goes to the terminals once the request is committed.
    void deskChanged(int deskId) { fChangedDesks.push_back(deskId); }
    const std::vector<int>& changedDesks() const { return fChangedDesks; }

private:
    JsonFields fFields;
    Database& fDatabase;
    QString fDeviceId;
    TDateTime fNow;
    std::vector<int> fChangedDesks;
};

using Handler = JsonValue (*)(RequestContext& context);
