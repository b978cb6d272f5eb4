/*
 * A JsonValue is a kind, a pointer and a size, plus optional storage that owns what the pointer
 * reaches. Parsed values point into a shared document; values built or changed here own a
 * JsonBuiltText, JsonBuiltArray or JsonBuiltObject. Copying is deep, and append or add first move
 * a value into owned storage by copying its children. writeTo and AppendJsonString turn any value
 * back into compact JSON.
 */
#include "data/JsonValue.h"

#include "data/JsonStorage.h"

JsonValue::JsonValue(const JsonValue& other) : fKind(other.fKind) {
    switch (other.fKind) {
    case Kind::Null:
    case Kind::False:
    case Kind::True:
        return;
    case Kind::Number:
    case Kind::String:
        *this = builtText(other.fKind, other.scalarText().toString());
        return;
    case Kind::Array: {
        JsonBuiltArray& array = builtArray();
        // Each element goes through this constructor again, so nested containers are copied to any
        // depth.
        array.elements.assign(other.elements().begin(), other.elements().end());
        // fData and fSize are refreshed after every change to the vector, since a change may move
        // its buffer.
        fData = array.elements.data();
        fSize = static_cast<uint32_t>(array.elements.size());
        return;
    }
    case Kind::Object: {
        JsonBuiltObject& object = builtObject();
        // Reserving avoids regrowth; member keys stay valid anyway, because a moved QString keeps
        // its characters where they are.
        object.keys.reserve(other.fSize);
        object.members.reserve(other.fSize);
        for (const JsonMember& member : other.members())
            add(member.key.toString(), member.value);
        return;
    }
    }
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other)
        *this = JsonValue(other); // the copy is whole before anything of ours goes
    return *this;
}

void JsonValue::StorageDelete::operator()(Storage* storage) const {
    // Storage has a virtual destructor, so this frees the derived text, array, object or document.
    delete storage;
}

JsonValue JsonValue::builtText(Kind kind, QString text) {
    auto* storage = new JsonBuiltText(std::move(text));
    // The view points into text held in the heap storage that fStorage then owns, so it stays
    // valid as long as the value.
    JsonValue value(kind, storage->text.constData(), static_cast<size_t>(storage->text.size()));
    value.fStorage.reset(storage);
    return value;
}

JsonValue JsonValue::boolean(bool value) {
    return JsonValue(value ? Kind::True : Kind::False, nullptr, 0);
}

JsonValue JsonValue::number(QString literal) {
    return builtText(Kind::Number, std::move(literal));
}

JsonValue JsonValue::string(QString text) {
    return builtText(Kind::String, std::move(text));
}

JsonValue JsonValue::array() {
    // Empty containers have no data and no storage until the first append or add.
    return JsonValue(Kind::Array, nullptr, 0);
}

JsonValue JsonValue::object() {
    return JsonValue(Kind::Object, nullptr, 0);
}

QStringView JsonValue::scalarText() const {
    switch (fKind) {
    case Kind::Null:
        return u"null";
    case Kind::False:
        return u"false";
    case Kind::True:
        return u"true";
    case Kind::Number:
    case Kind::String:
        // Strings and numbers are fSize UTF-16 units at fData; a string's text here is unescaped
        // and has no quotes.
        return QStringView(static_cast<const char16_t*>(fData), static_cast<qsizetype>(fSize));
    case Kind::Array:
    case Kind::Object:
        break;
    }
    return {};
}

QString JsonValue::text() const {
    if (isArray() || isObject())
        return toJson();
    return scalarText().toString();
}

QStringView JsonValue::textView(QString& space) const {
    if (isArray() || isObject()) {
        // Scalars give a view of their own text without copying; containers render into space,
        // which must outlive the view.
        space = toJson();
        return space;
    }
    return scalarText();
}

QString JsonValue::toJson() const {
    QString out;
    writeTo(out);
    return out;
}

void JsonValue::writeTo(QString& out) const {
    switch (fKind) {
    case Kind::Null:
    case Kind::False:
    case Kind::True:
    case Kind::Number:
        // Literals and numbers are written as their text, unchanged.
        out += scalarText();
        return;
    case Kind::String:
        AppendJsonString(out, scalarText());
        return;
    case Kind::Array:
        out += u'[';
        for (const JsonValue& element : elements()) {
            // Only the first element sits at data(), so the comma goes before every later one.
            if (&element != elements().data())
                out += u',';
            element.writeTo(out);
        }
        out += u']';
        return;
    case Kind::Object:
        out += u'{';
        for (const JsonMember& member : members()) {
            if (&member != members().data())
                out += u',';
            AppendJsonString(out, member.key);
            out += u':';
            member.value.writeTo(out);
        }
        out += u'}';
        return;
    }
}

std::span<const JsonValue> JsonValue::elements() const {
    if (!isArray())
        return {};
    return {static_cast<const JsonValue*>(fData), fSize};
}

std::span<const JsonMember> JsonValue::members() const {
    if (!isObject())
        return {};
    return {static_cast<const JsonMember*>(fData), fSize};
}

const JsonValue* JsonValue::find(QStringView key) const {
    const auto all = members();
    // Searching from the back makes a later duplicate win: in {"a":1,"a":2}, find("a") gives 2.
    // Keys compare exactly, case included.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->key == key)
            return &it->value;
    return nullptr;
}

// A value that owns its children as a vector, taking over the ones it had.
JsonBuiltArray& JsonValue::builtArray() {
    if (fStorage && fStorage->holds == Storage::Holds::Array)
        return static_cast<JsonBuiltArray&>(*fStorage);
    // Children are copied before this value is replaced, because replacing releases the old
    // storage, which may be the document they point into.
    auto built = std::make_unique<JsonBuiltArray>();
    built->elements.assign(elements().begin(), elements().end());
    JsonBuiltArray& array = *built;
    *this = JsonValue(Kind::Array, array.elements.data(), array.elements.size());
    fStorage.reset(built.release());
    return array;
}

JsonBuiltObject& JsonValue::builtObject() {
    if (fStorage && fStorage->holds == Storage::Holds::Object)
        return static_cast<JsonBuiltObject&>(*fStorage);
    auto built = std::make_unique<JsonBuiltObject>();
    built->keys.reserve(members().size());
    built->members.reserve(members().size());
    for (const JsonMember& member : members()) {
        built->keys.push_back(member.key.toString());
        built->members.push_back({built->keys.back(), member.value});
    }
    JsonBuiltObject& object = *built;
    *this = JsonValue(Kind::Object, object.members.data(), object.members.size());
    fStorage.reset(built.release());
    return object;
}

JsonValue& JsonValue::append(JsonValue element) {
    JsonBuiltArray& array = builtArray();
    array.elements.push_back(std::move(element));
    // push_back may move the elements, so fData follows every append.
    fData = array.elements.data();
    fSize = static_cast<uint32_t>(array.elements.size());
    return *this;
}

// An existing key is not replaced: a second member is added, and find returns the newer one.
JsonValue& JsonValue::add(QString key, JsonValue value) {
    JsonBuiltObject& object = builtObject();
    object.keys.push_back(std::move(key));
    object.members.push_back({object.keys.back(), std::move(value)});
    fData = object.members.data();
    fSize = static_cast<uint32_t>(object.members.size());
    return *this;
}

JsonValue& JsonValue::add(QString key, QString text) {
    return add(std::move(key), JsonValue::string(std::move(text)));
}

void AppendJsonString(QString& out, QStringView text) {
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}
