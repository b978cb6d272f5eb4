// An answer of the server as the terminal reads it: the code page decoded, the JSON parsed,
// and every record reader given each object it finds.
#include "FuzzTarget.h"
#include "data/JsonValue.h"
#include "orders/DataDesk.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrder.h"
#include "orders/DataOrderItem.h"
#include "orders/DataStorno.h"
#include "platform/Cp1250.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataStockCategory.h"
#include "records/DataStockProduct.h"
#include "records/DataUser.h"

#include <exception>

namespace {

template <class Record> void ReadAs(const JsonValue& aValue) {
    Record record;
    try {
        record.Assign(aValue);
    } catch (const std::exception&) {
        // a refused record is reported by an exception: that is the reader's answer
    }
}

void ReadEveryRecord(const JsonValue& aValue, int aDepth) {
    if (aValue.isObject()) {
        ReadAs<TDataRestaurant>(aValue);
        ReadAs<TDataCategory>(aValue);
        ReadAs<TDataProduct>(aValue);
        ReadAs<TDataStockCategory>(aValue);
        ReadAs<TDataStockProduct>(aValue);
        ReadAs<TDataUser>(aValue);
        ReadAs<TDataOrder>(aValue);
        ReadAs<TDataOrderItem>(aValue);
        ReadAs<TDataDesk>(aValue);
        ReadAs<TDataDiscount>(aValue);
        ReadAs<TDataStorno>(aValue);
    }
    // Answers carry their records in lists, a level or two down.
    if (aDepth >= 3)
        return;
    for (const JsonValue& element : aValue.elements())
        ReadEveryRecord(element, aDepth + 1);
    for (const JsonMember& member : aValue.members())
        ReadEveryRecord(member.value, aDepth + 1);
}

} // namespace

FUZZ_TARGET(json_records) {
    const QString text =
        cp1250::decode(QByteArrayView(reinterpret_cast<const char*>(aData), qsizetype(aSize)));
    QString error;
    const std::optional<JsonValue> value = JsonValue::parse(text, &error);
    if (!value) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // What was read writes out as JSON that reads back the same.
    const QString json = value->toJson();
    const std::optional<JsonValue> again = JsonValue::parse(json);
    FUZZ_CHECK(again && again->toJson() == json);
    ReadEveryRecord(*value, 0);
    return 0;
}
