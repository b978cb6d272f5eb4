#pragma once

#include "api/ClientRequest.h"
#include "orders/bill/DeskSnapshot.h"

#include <vector>

// Sent items of one line that move to the other table.
struct TTransferMove {
    int OrderItemID = 0;
    Extended Count = 0;
};

// One side of a move: a table and the revision of it the waiter saw.
struct TTransferDesk {
    int ID = 0;
    int Revision = kUnknownRevision;
};

// "TransferItems" (ours): items of lines on either of two tables move to the other, both
// tables changing or neither.
class TClientRequestTransfer : public TClientRequest {
public:
    bool Execute(const TTransferDesk& aSource, const TTransferDesk& aTarget,
                 const std::vector<TTransferMove>& aMoves, int aUserID);
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    TTransferDesk Source;
    TTransferDesk Target;
    std::vector<TTransferMove> Moves;
    int UserID = 0;
    TResponseStatus Response;
};
