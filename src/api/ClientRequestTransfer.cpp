/*
 * Sends TransferItems: the source and target tables with the revision the waiter saw of each, the
 * moves as order item ids with counts, and the user. Execute copies its arguments into the fields
 * that RequestData reads inside Run. The answer is judged only for its status.
 */
#include "api/ClientRequestTransfer.h"

bool TClientRequestTransfer::Execute(const TTransferDesk& aSource, const TTransferDesk& aTarget,
                                     const std::vector<TTransferMove>& aMoves, int aUserID) {
    Source = aSource;
    Target = aTarget;
    Moves = aMoves;
    UserID = aUserID;
    Call call;
    call.Log = CallLog::ErrorsOnly;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

QByteArray TClientRequestTransfer::RequestData() const {
    JsonValue request = Envelope(QStringLiteral("TransferItems"));
    request.add(QStringLiteral("desk_id"), IntValue(Source.ID));
    // A revision equal to kUnknownRevision leaves its key out, for each table on its own.
    if (Source.Revision != kUnknownRevision)
        request.add(QStringLiteral("revision"), IntValue(Source.Revision));
    request.add(QStringLiteral("target_desk_id"), IntValue(Target.ID));
    if (Target.Revision != kUnknownRevision)
        request.add(QStringLiteral("target_revision"), IntValue(Target.Revision));
    // The items array is sent even when Moves is empty.
    JsonValue items = JsonValue::array();
    for (const TTransferMove& move : Moves) {
        JsonValue item = JsonValue::object();
        item.add(QStringLiteral("order_item_id"), IntValue(move.OrderItemID));
        item.add(QStringLiteral("count"), DecimalValue(move.Count));
        items.append(std::move(item));
    }
    request.add(QStringLiteral("items"), std::move(items));
    request.add(QStringLiteral("user_id"), IntValue(UserID));
    return RequestText(request);
}

void TClientRequestTransfer::ParseResponseData(const QString& aResponseData) {
    ReadAnswer(aResponseData, Response, StatusReader::Literal, {});
}
