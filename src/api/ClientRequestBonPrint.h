#pragma once

#include "api/ClientRequest.h"
#include "core/ShortString.h"

#include <vector>

// One kitchen-ticket row as the kitchen-ticket module makes it; the payload of "BonPrint".
struct TBonPrintItem {
    enum Kind { Space = 0, Group = 1, Product = 2, SumProductCounts = 3, Discount = 4 };

    int ItemType = Space;
    QString Id; // the product id as text, sign kept
    QString Name;
    Extended Count = 0;
    bool IsAddon = false; // belongs to the product row above it
    int IdGroup = 0;
};

// Hands the new items of a desk to the server, which prints them in the kitchen.
class TClientRequestBonPrint : public TClientRequest {
public:
    TClientRequestBonPrint(const std::vector<TBonPrintItem>& data, const QString& aAppVer,
                           const QString& ADeskId);

    bool Execute();
    QByteArray RequestData() const;

    const std::vector<TBonPrintItem>* data; // not owned
    QString Method = QStringLiteral("BonPrint");
    ShortString<10> AppVer; // kept, not sent
    QString DeskId;         // the desk's name as the ticket shows it
    TResponseStatus Response;
    // Our server's addition to the answer: the "data" positions of the rows whose station has
    // no display connected, which the terminal prints itself.
    std::vector<int> OfflineRows;

private:
    JsonValue DataArray() const;
    void ReadOfflineRows(const JsonValue& aAnswer);
};
