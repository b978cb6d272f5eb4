/*
 * One object serves two server methods. ExecuteList and ExecuteStorno store their arguments in the
 * public fields and set Method, and the private Execute clears the response and runs the exchange.
 * RequestData and ParseResponseData both branch on Method. A direct ParseResponseData call, such
 * as for a notification, reads the items only while Method is "ListProductsInDesk". Snapshot
 * copies the listed content out so it can outlive the response.
 */
#include "api/ClientRequestDeskItems.h"

#include "api/DeskSnapshotReader.h"
#include "core/Log.h"
#include "orders/bill/BillLine.h"

namespace {
// Method is compared by value against these texts.
const QString kList = QStringLiteral("ListProductsInDesk");
const QString kStorno = QStringLiteral("StornoProductInDesk");
} // namespace

TClientRequestDeskItems::TClientRequestDeskItems() {
    Log(QStringLiteral("Vytvořen požadavek seznamu produktů na stole"));
}

bool TClientRequestDeskItems::ExecuteList(int aIDDesk) {
    Method = kList;
    IdDesk = aIDDesk;
    return Execute(CallLog::Full,
                   QStringLiteral("Příprava volání stažení seznamu produktů na stole ID ") +
                       QString::number(aIDDesk));
}

bool TClientRequestDeskItems::ExecuteStorno(int aIDDesk, int aIDOrderItem, int aIDUser,
                                            Extended aCount, Extended aPrice, bool aToWareHouse) {
    Method = kStorno;
    IdDesk = aIDDesk;
    IDOrderItem = aIDOrderItem;
    IDUser = aIDUser;
    Count = aCount;
    Price = aPrice;
    ToWareHouse = aToWareHouse;
    // Storno writes no preparing line and logs only errors.
    return Execute(CallLog::ErrorsOnly, {});
}

// Every content field is cleared before the call, so a failed exchange never shows a previous
// desk's content.
bool TClientRequestDeskItems::Execute(CallLog aLog, const QString& aPreparing) {
    Response.OrderItems.reset();
    Response.Discounts.reset();
    Response.Note.clear();
    Response.RealCount = 0;
    Response.Revision = kUnknownRevision;
    Call call;
    call.Log = aLog;
    call.Preparing = aPreparing;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

QByteArray TClientRequestDeskItems::RequestData() const {
    JsonValue request = Envelope(Method);
    request.add(QStringLiteral("desk_id"), IntValue(IdDesk));
    // Only storno adds its fields; a list request carries just the envelope and desk_id.
    if (Method == kStorno) {
        request.add(QStringLiteral("order_item_id"), IntValue(IDOrderItem));
        request.add(QStringLiteral("user_id"), IntValue(IDUser));
        request.add(QStringLiteral("count"), DecimalValue(Count));
        request.add(QStringLiteral("price"), DecimalValue(Price));
        request.add(QStringLiteral("to_warehouse"), FlagValue(ToWareHouse));
    }
    return RequestText(request);
}

JsonValue TClientRequestDeskItems::ParseResponseData(const QString& aResponseData) {
    JsonValue answer =
        ReadAnswer(aResponseData, Response, StatusReader::LiteralOrString, {true, false, true});
    if (!Response.Status)
        return answer;
    // The revision is read for both methods before the method-specific part.
    Response.Revision = ReadRevision(answer);
    if (Method == kList) {
        ReadContent(answer);
    } else if (Method == kStorno) {
        const JsonValue* count = answer.find(u"count");
        // A count that is not float text leaves RealCount at 0.
        if (count && GetStrIsFloat(count->text()))
            Response.RealCount = StrToFloat(count->text());
    }
    return answer;
}

void TClientRequestDeskItems::ReadContent(const JsonValue& aAnswer) {
    const JsonValue* items = aAnswer.find(u"items");
    try {
        // Missing items leaves OrderItems unset, which differs from an empty list.
        if (items)
            Response.OrderItems = ReadList<TDataOrderItem>(*items);
        if (const JsonValue* discounts = aAnswer.find(u"discounts"))
            Response.Discounts = ReadList<TDataDiscount>(*discounts);
        const JsonValue* note = aAnswer.find(u"note");
        Response.Note = note ? note->text() : QString();
        if (Response.OrderItems)
            Log(QStringLiteral("Bylo načteno %1 položek").arg(Response.OrderItems->size()));
    } catch (const std::exception& error) {
        ReportCaughtError(
            QStringLiteral("Při načítání seznamu položek stolu z JSONu došlo k chybě: "), error);
        // Items are logged only when they are an array, that is when the failure came later.
        if (items && items->isArray())
            Log(QStringLiteral("Obsah JSONu: ") + items->toJson());
    }
}

TDeskSnapshot TClientRequestDeskItems::Snapshot() const {
    TDeskSnapshot snapshot;
    if (Response.OrderItems)
        for (const auto& item : *Response.OrderItems) {
            auto copy = std::make_unique<TDataOrderItem>();
            // Each item is copied into a new object so the snapshot owns its own items.
            CopyOrderLine(*copy, *item);
            snapshot.Items.push_back(std::move(copy));
        }
    if (Response.Discounts)
        for (const auto& discount : *Response.Discounts)
            snapshot.Discounts.push_back(CloneAs(*discount));
    snapshot.Note = Response.Note;
    snapshot.Revision = Response.Revision;
    return snapshot;
}
