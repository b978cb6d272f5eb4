/*
 * One request object serves five server methods. Each public Execute* stores its arguments in
 * fields; the private Execute then records the method name, clears every result left by an earlier
 * call and runs the exchange. RequestData and ParseResponseData both branch on Method, so the
 * fields a method reads must be set before Run calls back into them. Results land in Response: an
 * order with its items, sums with storno items, or the list of open orders, and a refused desk
 * payment can bring the desk's current content.
 */
#include "api/ClientRequestOrders.h"

#include "api/DeskSnapshotReader.h"
#include "core/Clock.h"
#include "data/JsonRead.h"

namespace {
// The request builder and the answer parser both compare Method against these names, so each
// branch stays tied to one constant.
const QString kCreate = QStringLiteral("CreateOrderByDesk");
const QString kStorno = QStringLiteral("StornoOrder");
const QString kSums = QStringLiteral("SumOrdersToByClose");
const QString kClose = QStringLiteral("CloseNewOrders");
const QString kList = QStringLiteral("ListNotClosedOrders");

} // namespace

bool TClientRequestOrders::ExecuteCreateByDesk(int aIDDesk, const QString& aOrderType,
                                               const QString& aPaymentMethod, const QString& aNote,
                                               int aCreatedBy, int aRevision,
                                               const TPaymentParts& aPayments) {
    IDDesk = aIDDesk;
    Revision = aRevision;
    Payments = aPayments;
    OrderType = aOrderType;
    PaymentMethod = aPaymentMethod;
    Note = aNote;
    CreatedBy = aCreatedBy;
    return Execute(kCreate);
}

bool TClientRequestOrders::ExecuteStornoOrder(int aIDOrder, int aIDUser, bool aToWareHouse) {
    IDOrder = aIDOrder;
    IDUser = aIDUser;
    ToWareHouse = aToWareHouse;
    return Execute(kStorno);
}

bool TClientRequestOrders::ExecuteSumOrdersToByClose() {
    return Execute(kSums);
}

bool TClientRequestOrders::ExecuteCloseNewOrders(int aIDUser, bool aManagersOnly) {
    IDUser = aIDUser;
    ManagersOnly = aManagersOnly;
    return Execute(kClose);
}

bool TClientRequestOrders::ExecuteListNotClosed() {
    // Done is cleared before the exchange and set after it whatever the result, so a thread
    // waiting on it resumes on failure too.
    Response.Done = false;
    const bool result = Execute(kList);
    Response.Done = true;
    return result;
}

bool TClientRequestOrders::Execute(const QString& aMethod) {
    Method = aMethod;
    // Clearing every result first means that a result set after this call belongs to this call,
    // not to another method run earlier on the same object.
    Response.Order.reset();
    Response.OrderItems.reset();
    Response.Orders.reset();
    Response.StornoItems.reset();
    Response.Current.reset();
    Call call;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

QByteArray TClientRequestOrders::RequestData() const {
    JsonValue request = Envelope(Method);
    if (Method == kCreate) {
        request.add(QStringLiteral("datetime_local"), DateTimeValue(Clock::Now()));
        request.add(QStringLiteral("desk_id"), IntValue(IDDesk));
        request.add(QStringLiteral("order_type"), OrderType);
        request.add(QStringLiteral("payment_method"), PaymentMethod);
        request.add(QStringLiteral("note"), Note);
        request.add(QStringLiteral("created_by"), IntValue(CreatedBy));
        // With kUnknownRevision the key is left out entirely, rather than sent with that value.
        if (Revision != kUnknownRevision)
            request.add(QStringLiteral("revision"), IntValue(Revision));
        // An empty list sends no "payments" key at all, not an empty array.
        if (!Payments.empty()) {
            JsonValue parts = JsonValue::array();
            for (const TPaymentPart& payment : Payments) {
                JsonValue part = JsonValue::object();
                part.add(QStringLiteral("method"), payment.Method);
                part.add(QStringLiteral("amount"), DecimalValue(payment.Amount));
                parts.append(std::move(part));
            }
            request.add(QStringLiteral("payments"), std::move(parts));
        }
    } else if (Method == kStorno) {
        request.add(QStringLiteral("order_id"), IntValue(IDOrder));
        request.add(QStringLiteral("user_id"), IntValue(IDUser));
        request.add(QStringLiteral("to_warehouse"), FlagValue(ToWareHouse));
    } else if (Method == kClose) {
        request.add(QStringLiteral("user_id"), IntValue(IDUser));
        // managers_only is sent only when true; false leaves the key out.
        if (ManagersOnly)
            request.add(QStringLiteral("managers_only"), FlagValue(true));
    }
    return RequestText(request);
}

void TClientRequestOrders::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer = ReadAnswer(aResponseData, Response, StatusReader::Literal, {});
    if (!Response.Status) {
        // A refused call keeps its error. Only a refused payment with the desk-changed code has
        // its answer read, as the desk's content now; every other failure reads nothing.
        if (Method == kCreate && Response.ErrorCode == kDeskChangedCode)
            Response.Current = ReadDeskSnapshot(answer);
        return;
    }
    // StornoOrder has no reader: its success is the status alone.
    if (Method == kCreate)
        ReadOrder(answer);
    else if (Method == kSums || Method == kClose)
        ReadSums(answer);
    else if (Method == kList)
        ReadOrders(answer);
}

void TClientRequestOrders::ReadOrder(const JsonValue& aAnswer) {
    const JsonValue* order = aAnswer.find(u"order");
    // An answer without "order" leaves Order null and OrderItems unset.
    if (!order)
        return;
    Response.Order = std::make_unique<TDataOrder>();
    Response.Order->Assign(*order);
    // Items are looked for only when the order is a JSON object, so an order of another shape
    // leaves OrderItems unset.
    if (const JsonValue* items = order->isObject() ? order->find(u"items") : nullptr)
        Response.OrderItems = ReadList<TDataOrderItem>(*items);
}

// Once "sum_cash" is there, every other sum must be too: a half-read day closing would
// print wrong figures.
void TClientRequestOrders::ReadSums(const JsonValue& aAnswer) {
    // StornoItems becomes an empty list first, so a success without "storno_items" still yields a
    // set list, unlike a failure, which leaves it unset.
    Response.StornoItems.emplace();
    const JsonValue* cash = aAnswer.find(u"sum_cash");
    // "sum_cash" must be present and read as a number; otherwise no sum is assigned here.
    if (cash && GetStrIsFloat(cash->text())) {
        TDaySums& sums = Response;
        for (const TDaySum& sum : kDaySums)
            sums.*sum.Member = json::Float(json::Required(aAnswer, sum.Key));
    }
    // -1 stands for an "orders_count" that is absent or not an integer.
    Response.OrdersCount = -1;
    if (const JsonValue* count = aAnswer.find(u"orders_count"); count && GetStrIsInt(count->text()))
        Response.OrdersCount = count->text().toInt();
    if (const JsonValue* storno = aAnswer.find(u"storno_items"))
        Response.StornoItems = ReadList<TDataStorno>(*storno);
}

void TClientRequestOrders::ReadOrders(const JsonValue& aAnswer) {
    // Orders becomes an empty list first, so a success without "orders" gives an empty list rather
    // than an unset one.
    Response.Orders.emplace();
    if (const JsonValue* orders = aAnswer.find(u"orders"))
        Response.Orders = ReadList<TDataOrder>(*orders);
}
