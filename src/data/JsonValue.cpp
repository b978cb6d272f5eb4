#include "data/JsonValue.h"

#include <array>
#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {
constexpr int kMaxDepth = 256; // deeper nesting is refused rather than risking the stack
constexpr qsizetype kMaxSharedLength = 16;
using Utf16 = rapidjson::UTF16<char16_t>;
} // namespace

// Builds the model from the parser's events. The values of the open containers wait
// on one shared stack and move into a container of the exact size when it closes.
// Keys and short values repeat a lot in a catalogue: equal ones share one text.
class JsonDomBuilder : public rapidjson::BaseReaderHandler<Utf16, JsonDomBuilder> {
public:
    bool Null() { return add(JsonValue()); }
    bool Bool(bool value) { return add(JsonValue::boolean(value)); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool) {
        return add(JsonValue::number(sharedText(text, length)));
    }
    bool String(const Ch* text, rapidjson::SizeType length, bool) {
        return add(JsonValue::string(sharedText(text, length)));
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool) {
        fKeys.push_back(sharedText(text, length));
        return true;
    }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType) {
        const Open container = close();
        JsonValue object = JsonValue::object();
        auto& members = object.fData.emplace<JsonValue::Members>();
        members.reserve(fValues.size() - container.firstValue);
        for (size_t i = container.firstValue, k = container.firstKey; i < fValues.size(); ++i, ++k)
            members.push_back({std::move(fKeys[k]), std::move(fValues[i])});
        fKeys.resize(container.firstKey);
        fValues.resize(container.firstValue);
        return add(std::move(object));
    }
    bool EndArray(rapidjson::SizeType) {
        const Open container = close();
        JsonValue array = JsonValue::array();
        const auto first = fValues.begin() + static_cast<std::ptrdiff_t>(container.firstValue);
        array.fData.emplace<JsonValue::Elements>(std::make_move_iterator(first),
                                                 std::make_move_iterator(fValues.end()));
        fValues.resize(container.firstValue);
        return add(std::move(array));
    }

    JsonValue takeRoot() { return std::move(fRoot); }

private:
    struct Open {
        size_t firstValue;
        size_t firstKey;
    };

    bool open() {
        if (fOpen.size() >= kMaxDepth)
            return false;
        fOpen.push_back({fValues.size(), fKeys.size()});
        return true;
    }
    Open close() {
        const Open container = fOpen.back();
        fOpen.pop_back();
        return container;
    }
    bool add(JsonValue value) {
        if (fOpen.empty())
            fRoot = std::move(value);
        else
            fValues.push_back(std::move(value));
        return true;
    }
    QString sharedText(const Ch* characters, rapidjson::SizeType length) {
        const QStringView text(characters, static_cast<qsizetype>(length));
        if (text.isEmpty() || text.size() > kMaxSharedLength)
            return text.toString();
        size_t hash = length;
        for (rapidjson::SizeType i = 0; i < length; ++i)
            hash = hash * 31 + characters[i];
        QString& recent = fRecent[hash % fRecent.size()];
        if (recent.size() != text.size() || recent != text)
            recent = text.toString(); // a collision simply takes the slot over
        return recent;
    }

    std::vector<Open> fOpen;
    std::vector<JsonValue> fValues;
    std::vector<QString> fKeys;
    // Recently seen short texts, by a cheap hash of their characters.
    std::array<QString, 1024> fRecent;
    JsonValue fRoot;
};

JsonValue JsonValue::boolean(bool value) {
    JsonValue v;
    v.fKind = value ? Kind::True : Kind::False;
    return v;
}

JsonValue JsonValue::number(QString literal) {
    JsonValue v;
    v.fKind = Kind::Number;
    v.fData = std::move(literal);
    return v;
}

JsonValue JsonValue::string(QString text) {
    JsonValue v;
    v.fKind = Kind::String;
    v.fData = std::move(text);
    return v;
}

JsonValue JsonValue::array() {
    JsonValue v;
    v.fKind = Kind::Array;
    return v;
}

JsonValue JsonValue::object() {
    JsonValue v;
    v.fKind = Kind::Object;
    return v;
}

QString JsonValue::text() const {
    switch (fKind) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::False:
        return QStringLiteral("false");
    case Kind::True:
        return QStringLiteral("true");
    case Kind::Number:
    case Kind::String:
        return std::get<QString>(fData);
    case Kind::Array:
    case Kind::Object:
        break;
    }
    return toJson();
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
        out += text();
        return;
    case Kind::String:
        AppendJsonString(out, std::get<QString>(fData));
        return;
    case Kind::Array:
        out += u'[';
        for (size_t i = 0; i < elements().size(); ++i) {
            if (i > 0)
                out += u',';
            elements()[i].writeTo(out);
        }
        out += u']';
        return;
    case Kind::Object:
        out += u'{';
        for (size_t i = 0; i < members().size(); ++i) {
            if (i > 0)
                out += u',';
            AppendJsonString(out, members()[i].key);
            out += u':';
            members()[i].value.writeTo(out);
        }
        out += u'}';
        return;
    }
}

const std::vector<JsonValue>& JsonValue::elements() const {
    static const Elements none;
    const auto* elements = std::get_if<Elements>(&fData);
    return elements ? *elements : none;
}

const std::vector<JsonMember>& JsonValue::members() const {
    static const Members none;
    const auto* members = std::get_if<Members>(&fData);
    return members ? *members : none;
}

const JsonValue* JsonValue::find(QStringView key) const {
    const Members& all = members();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->key == key)
            return &it->value;
    return nullptr;
}

JsonValue& JsonValue::append(JsonValue element) {
    if (!std::holds_alternative<Elements>(fData))
        fData.emplace<Elements>();
    std::get<Elements>(fData).push_back(std::move(element));
    return *this;
}

JsonValue& JsonValue::add(QString key, JsonValue value) {
    if (!std::holds_alternative<Members>(fData))
        fData.emplace<Members>();
    std::get<Members>(fData).push_back({std::move(key), std::move(value)});
    return *this;
}

JsonValue& JsonValue::add(QString key, QString text) {
    return add(std::move(key), JsonValue::string(std::move(text)));
}

std::optional<JsonValue> JsonValue::parse(QStringView text, QString* error) {
    // In-situ parsing of our own copy: the parser hands out pieces of the buffer itself
    // (its copying number reader mangles UTF-16 number text).
    std::u16string buffer(reinterpret_cast<const char16_t*>(text.data()),
                          static_cast<size_t>(text.size()));
    rapidjson::GenericInsituStringStream<Utf16> stream(buffer.data());
    rapidjson::GenericReader<Utf16, Utf16> reader;
    JsonDomBuilder builder;
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag |
                                rapidjson::kParseNumbersAsStringsFlag |
                                rapidjson::kParseIterativeFlag;
    const auto result = reader.Parse<kFlags>(stream, builder);
    if (result.IsError()) {
        if (error) {
            const bool tooDeep = result.Code() == rapidjson::kParseErrorTermination;
            *error = tooDeep ? QStringLiteral("JSON is nested too deeply")
                             : QString::fromLatin1(rapidjson::GetParseError_En(result.Code()));
            *error += QStringLiteral(" (offset %1)").arg(result.Offset());
        }
        return std::nullopt;
    }
    return builder.takeRoot();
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
