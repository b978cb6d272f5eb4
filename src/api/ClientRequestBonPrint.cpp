/*
 * Builds and sends "BonPrint". The constructor keeps a pointer to the caller's item vector.
 * RequestData wraps a nested product and add-on array in a NoVersion envelope with desk_id, and
 * Execute runs it through Run. The answer's status is read as the literal only, and then the
 * answer is scanned for offline rows. These are stored as positions in that same vector, so the
 * vector must outlive the request and stay unchanged while OfflineRows is in use.
 */
#include "api/ClientRequestBonPrint.h"

#include "core/Errors.h"
#include "core/Log.h"

namespace {

// Every number and flag goes as a string: the type and group as decimal text, the count through
// FloatToStr and is_addon as "1"/"0".
JsonValue ItemObject(const TBonPrintItem& aItem) {
    JsonValue object = JsonValue::object();
    object.add(QStringLiteral("item_type"), QString::number(aItem.ItemType));
    object.add(QStringLiteral("orig_id"), aItem.Id);
    object.add(QStringLiteral("name"), aItem.Name);
    object.add(QStringLiteral("count"), FloatToStr(aItem.Count));
    object.add(QStringLiteral("is_addon"), BooleanToStrInt(aItem.IsAddon));
    object.add(QStringLiteral("id_group"), QString::number(aItem.IdGroup));
    return object;
}

} // namespace

TClientRequestBonPrint::TClientRequestBonPrint(const std::vector<TBonPrintItem>& data,
                                               const QString& aAppVer, const QString& ADeskId)
    : data(&data), AppVer(aAppVer), DeskId(ADeskId) {
    Log(QStringLiteral("Vytvořen požadavek na odeslání BonPrint"));
}

// Product rows only; the add-on rows right after a product travel inside it as "subitems".
JsonValue TClientRequestBonPrint::DataArray() const {
    JsonValue array = JsonValue::array();
    const auto& items = *data;
    size_t i = 0;
    // Rows that are not products, and add-ons with no product above them, are skipped. For
    // example, Group, Product, add-on, add-on, Product gives two objects, the first carrying two
    // subitems.
    while (i < items.size()) {
        if (items[i].ItemType != TBonPrintItem::Product) {
            ++i;
            continue;
        }
        JsonValue product = ItemObject(items[i]);
        JsonValue subitems = JsonValue::array();
        // This takes every following row marked IsAddon, whatever its ItemType, and leaves i on
        // the first other row, so the outer loop resumes there without a further step.
        for (++i; i < items.size() && items[i].IsAddon; ++i)
            subitems.append(ItemObject(items[i]));
        // The subitems key appears only on products that have add-ons.
        if (!subitems.elements().empty())
            product.add(QStringLiteral("subitems"), std::move(subitems));
        array.append(std::move(product));
    }
    return array;
}

QByteArray TClientRequestBonPrint::RequestData() const {
    // Any exception while building is logged and gives empty bytes, which Run then sends as the
    // request text.
    try {
        JsonValue request = Envelope(Method, KeyOrder::NoVersion);
        request.add(QStringLiteral("desk_id"), DeskId);
        request.add(QStringLiteral("data"), DataArray());
        return RequestText(request);
    } catch (const std::exception& error) {
        Log(QStringLiteral("CallBonPrint _ ") + ErrorMessage(error));
        return {};
    }
}

void TClientRequestBonPrint::ReadOfflineRows(const JsonValue& aAnswer) {
    OfflineRows.clear();
    // Optional: an answer without it, or with it malformed, leaves the printing to the server.
    const JsonValue* stations = aAnswer.find(QStringLiteral("offline_stations"));
    if (!stations || !stations->isArray())
        return;
    for (const JsonValue& station : stations->elements()) {
        const JsonValue* rows = station.find(QStringLiteral("rows"));
        if (!rows || !rows->isArray())
            continue;
        for (const JsonValue& row : rows->elements()) {
            bool ok = false;
            const int index = row.text().toInt(&ok);
            // Text that is not an integer, or an index outside the vector, is dropped. If the
            // vector has 4 rows, "3" is kept and "4" is not. A row listed by two stations is kept
            // twice.
            if (ok && index >= 0 && index < static_cast<int>(data->size()))
                OfflineRows.push_back(index);
        }
    }
}

bool TClientRequestBonPrint::Execute() {
    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání Bon print");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) {
        // No log lines are asked of ReadAnswer. If it throws, OfflineRows is not refilled and Run
        // reports "Unknown error".
        ReadOfflineRows(ReadAnswer(answer, Response, StatusReader::Literal, {}));
    };
    return Run(Response, call);
}
