#pragma once

#include "api/ClientRequest.h"
#include "api/DeskContent.h"
#include "orders/DataDesk.h"
#include "orders/bill/DeskSnapshot.h"

#include <memory>
#include <optional>

// Creating, fetching and closing desks.
class TClientRequestDesks : public TClientRequest {
public:
    bool ExecuteCreate(const QString& aName, int aCreatedBy); // "CreateDesk"
    bool ExecuteData(int aID);                                // "DeskByID"
    bool ExecuteList();                                       // "Desks"
    bool ExecuteStartup();                                    // "DeskStartup"
    // Hands the desk's whole content to the server, saying which revision of the desk it
    // showed (none: as before revisions existed).
    bool ExecuteClose(int aID, const TDeskContent& aItems,
                      int aRevision = kUnknownRevision); // "CloseDesk"

    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method;
    int ID = 0;
    QString Name;
    const TDeskContent* Items = nullptr; // not owned
    int CreatedBy = 0;
    int Revision = kUnknownRevision;
    struct TResponse : TResponseStatus {
        std::unique_ptr<TDataDesk> Desk; // also when it fails to read: then Exists is false
        std::optional<TOwningList<TDataDesk>> Desks;
        // The desk's revision after the call.
        int Revision = kUnknownRevision;
        // Refused because the desk changed meanwhile: its content now.
        std::optional<TDeskSnapshot> Current;
    } Response;

private:
    bool Execute(const QString& aMethod);
    void AddContent(JsonValue& aRequest) const;
};
