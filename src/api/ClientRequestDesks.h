#pragma once

#include "api/ClientRequest.h"
#include "api/DeskContent.h"
#include "orders/DataDesk.h"

#include <memory>
#include <optional>

// Creating, fetching and closing desks.
class TClientRequestDesks : public TClientRequest {
public:
    bool ExecuteCreate(const QString& aName, int aCreatedBy); // "CreateDesk"
    bool ExecuteData(int aID);                                // "DeskByID"
    bool ExecuteList();                                       // "Desks"
    bool ExecuteStartup();                                    // "DeskStartup"
    // Hands the desk's whole content to the server.
    bool ExecuteClose(int aID, const TDeskContent& aItems); // "CloseDesk"

    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method;
    int ID = 0;
    QString Name;
    const TDeskContent* Items = nullptr; // not owned
    int CreatedBy = 0;
    struct TResponse : TResponseStatus {
        std::unique_ptr<TDataDesk> Desk; // also when it fails to read: then Exists is false
        std::optional<TOwningList<TDataDesk>> Desks;
    } Response;

private:
    bool Execute(const QString& aMethod);
    void AddContent(JsonValue& aRequest) const;
};
