/*
 * Fetches the stock-taking sheet or sends the counted values, with one object serving both
 * methods. The public calls set the fields and go through Execute, which records the method,
 * clears earlier results and runs the exchange. RequestData and ParseResponseData branch on
 * Method. Only the sheet's answer is read; sending succeeds by its status alone.
 */
#include "api/ClientRequestStocks.h"

#include "data/JsonRead.h"

namespace {
const QString kList = QStringLiteral("StockTakingList");
const QString kSend = QStringLiteral("StockTakingValues");
} // namespace

bool TClientRequestStocks::ExecuteStockTaking() {
    return Execute(kList);
}

bool TClientRequestStocks::ExecuteSend(int aIDUser, const QStringList& aValues) {
    IDUser = aIDUser;
    // Non-numeric values become empty texts rather than being removed, so each value keeps its
    // position.
    Values.clear();
    for (const QString& value : aValues)
        Values << (GetStrIsFloat(value) ? value : QString());
    return Execute(kSend);
}

bool TClientRequestStocks::Execute(const QString& aMethod) {
    Method = aMethod;
    Response.Categories.reset();
    Response.Products.reset();
    Call call;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

QByteArray TClientRequestStocks::RequestData() const {
    JsonValue request = Envelope(Method);
    if (Method == kSend) {
        request.add(QStringLiteral("user_id"), IntValue(IDUser));
        JsonValue values = JsonValue::array();
        // Each non-empty value goes as an object keyed by its position: the values "3", "x", "5"
        // send [{"0":"3"},{"2":"5"}].
        for (qsizetype i = 0; i < Values.size(); ++i)
            if (!Values[i].isEmpty())
                values.append(JsonValue::object().add(QString::number(i), Values[i]));
        request.add(QStringLiteral("values"), std::move(values));
    }
    return RequestText(request);
}

void TClientRequestStocks::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer = ReadAnswer(aResponseData, Response, StatusReader::Literal, {});
    if (!Response.Status || Method != kList)
        return;
    const JsonValue* data = answer.find(u"data");
    if (!data)
        return;
    const JsonValue& sheet = json::Object(*data);
    // Both lists are set empty once "data" exists, so a key missing inside it yields an empty
    // list, while a missing "data" leaves both unset.
    Response.Categories.emplace();
    Response.Products.emplace();
    if (const JsonValue* categories = sheet.find(u"categories"))
        Response.Categories = ReadList<TDataStockCategory>(*categories);
    if (const JsonValue* items = sheet.find(u"items"))
        Response.Products = ReadList<TDataStockProduct>(*items);
}
