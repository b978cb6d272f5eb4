/*
 * Writes the bill's operations as a JSON array for a journal and reads them back. Each operation
 * becomes an object holding its kind name and only the fields that are non-zero or non-empty, and
 * reading takes a missing field as its default, so the two match. Reading is all or nothing: one
 * element that fails to read fails the whole array.
 */
#include "orders/bill/BillOperation.h"

#include "data/JsonValue.h"

#include <array>
#include <utility>

namespace {

using TKind = TBillOperation::TKind;

// Kind names as written: a name not listed here makes an operation unreadable, and a kind not
// listed is written with an empty name.
constexpr std::array<std::pair<TKind, QStringView>, 8> kKindNames{{
    {TKind::AddProduct, u"add"},
    {TKind::RemoveNew, u"remove"},
    {TKind::LineDiscount, u"line_discount"},
    {TKind::RemoveLineDiscount, u"remove_line_discount"},
    {TKind::DeskDiscount, u"desk_discount"},
    {TKind::RemoveDeskDiscount, u"remove_desk_discount"},
    {TKind::DeskNote, u"desk_note"},
    {TKind::LineNote, u"line_note"},
}};

std::optional<TKind> KindOf(QStringView aName) {
    for (const auto& [kind, name] : kKindNames)
        if (name == aName)
            return kind;
    return std::nullopt;
}

QString NameOf(TKind aKind) {
    for (const auto& [kind, name] : kKindNames)
        if (kind == aKind)
            return name.toString();
    return {};
}

// Decimals as the records write them, in the regional form of this terminal.
JsonValue Decimal(Extended aValue) {
    return JsonValue::string(FloatToStr(aValue));
}

// A missing key leaves the default and counts as read; a key that is present but not a whole
// number fails the operation.
bool ReadInt(const JsonValue& aObject, QStringView aKey, int& aValue) {
    const JsonValue* value = aObject.find(aKey);
    if (!value)
        return true;
    bool ok = false;
    aValue = value->text().toInt(&ok);
    return ok;
}

bool ReadDecimal(const JsonValue& aObject, QStringView aKey, Extended& aValue) {
    const JsonValue* value = aObject.find(aKey);
    if (!value)
        return true;
    // A decimal the local format cannot read fails the operation rather than reading as zero.
    if (!GetStrIsFloat(value->text()))
        return false;
    aValue = StrToFloat(value->text());
    return true;
}

std::optional<TBillOperation> ReadOperation(const JsonValue& aObject) {
    if (!aObject.isObject())
        return std::nullopt;
    const JsonValue* kindName = aObject.find(u"kind");
    // An object with no kind, or with an unknown one, is unreadable.
    const std::optional<TKind> kind = kindName ? KindOf(kindName->text()) : std::nullopt;
    if (!kind)
        return std::nullopt;
    TBillOperation operation;
    operation.Kind = *kind;
    if (!ReadInt(aObject, u"key", operation.Key) ||
        !ReadInt(aObject, u"new_key", operation.NewKey) ||
        !ReadInt(aObject, u"join_key", operation.JoinKey) ||
        !ReadInt(aObject, u"sub_group", operation.SubGroup) ||
        !ReadInt(aObject, u"user_id", operation.UserID) ||
        !ReadDecimal(aObject, u"count", operation.Count) ||
        !ReadDecimal(aObject, u"value", operation.Value))
        return std::nullopt;
    if (const JsonValue* text = aObject.find(u"text"))
        operation.Text = text->text();
    if (const JsonValue* line = aObject.find(u"line")) {
        auto read = std::make_shared<TBillLine>();
        // The line goes through the record's own JSON reading, and a line that fails it fails the
        // whole operation.
        if (!read->Assign(*line))
            return std::nullopt;
        // The record's reading rounds nothing; the exact price is the written one.
        operation.Line = std::move(read);
    }
    // An addition needs its line, since applying it copies from that line.
    if (*kind == TKind::AddProduct && !operation.Line)
        return std::nullopt;
    return operation;
}

} // namespace

QString OperationJson(const TBillOperation& aOperation) {
    JsonValue object = JsonValue::object();
    object.add(QStringLiteral("kind"), NameOf(aOperation.Kind));
    const auto addInt = [&object](const QString& aKey, int aValue) {
        // Zero is never written, and reading turns a missing field back into zero.
        if (aValue != 0)
            object.add(aKey, JsonValue::number(QString::number(aValue)));
    };
    addInt(QStringLiteral("key"), aOperation.Key);
    addInt(QStringLiteral("new_key"), aOperation.NewKey);
    addInt(QStringLiteral("join_key"), aOperation.JoinKey);
    addInt(QStringLiteral("sub_group"), aOperation.SubGroup);
    addInt(QStringLiteral("user_id"), aOperation.UserID);
    if (aOperation.Count != 0)
        object.add(QStringLiteral("count"), Decimal(aOperation.Count));
    if (aOperation.Value != 0)
        object.add(QStringLiteral("value"), Decimal(aOperation.Value));
    if (!aOperation.Text.isEmpty())
        object.add(QStringLiteral("text"), aOperation.Text);
    // The line is written in the record's own JSON form.
    if (aOperation.Line)
        object.add(QStringLiteral("line"), aOperation.Line->ToJSON());
    return object.toJson();
}

QString OperationsJson(const std::vector<TBillOperation>& aOperations) {
    // The objects are joined by hand into one array string.
    QString json = QStringLiteral("[");
    for (size_t i = 0; i < aOperations.size(); ++i) {
        if (i > 0)
            json += u',';
        json += OperationJson(aOperations[i]);
    }
    return json + u']';
}

std::optional<std::vector<TBillOperation>> ReadOperations(const QString& aJson) {
    const std::optional<JsonValue> parsed = JsonValue::parse(aJson);
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    std::vector<TBillOperation> operations;
    for (const JsonValue& element : parsed->elements()) {
        std::optional<TBillOperation> operation = ReadOperation(element);
        // One unreadable element discards the whole journal.
        if (!operation)
            return std::nullopt;
        operations.push_back(std::move(*operation));
    }
    return operations;
}
