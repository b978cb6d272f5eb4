#include "data/JsonValue.h"

#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {
constexpr int kMaxDepth = 256; // deeper nesting is refused rather than risking the stack
using Utf16 = rapidjson::UTF16<char16_t>;

QString fromUtf16(const char16_t* text, rapidjson::SizeType length) {
    return QString(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(length));
}
} // namespace

// Builds the model from the parser's events.
class JsonDomBuilder : public rapidjson::BaseReaderHandler<Utf16, JsonDomBuilder> {
public:
    bool Null() { return add(JsonValue()); }
    bool Bool(bool value) { return add(JsonValue::boolean(value)); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool) {
        return add(JsonValue::number(fromUtf16(text, length)));
    }
    bool String(const Ch* text, rapidjson::SizeType length, bool) {
        return add(JsonValue::string(fromUtf16(text, length)));
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool) {
        fKeys.back() = fromUtf16(text, length);
        return true;
    }
    bool StartObject() { return open(JsonValue::object()); }
    bool StartArray() { return open(JsonValue::array()); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    JsonValue takeRoot() { return std::move(fRoot); }

private:
    bool open(JsonValue container) {
        if (fOpen.size() >= kMaxDepth)
            return false;
        fOpen.push_back(std::move(container));
        fKeys.emplace_back();
        return true;
    }
    bool close() {
        JsonValue done = std::move(fOpen.back());
        fOpen.pop_back();
        fKeys.pop_back();
        return add(std::move(done));
    }
    bool add(JsonValue value) {
        if (fOpen.empty())
            fRoot = std::move(value);
        else if (fOpen.back().isArray())
            fOpen.back().fElements.push_back(std::move(value));
        else
            fOpen.back().fMembers.push_back({std::move(fKeys.back()), std::move(value)});
        return true;
    }

    std::vector<JsonValue> fOpen;
    std::vector<QString> fKeys;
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
    v.fText = std::move(literal);
    return v;
}

JsonValue JsonValue::string(QString text) {
    JsonValue v;
    v.fKind = Kind::String;
    v.fText = std::move(text);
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
        return fText;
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
        AppendJsonString(out, fText);
        return;
    case Kind::Array:
        out += u'[';
        for (size_t i = 0; i < fElements.size(); ++i) {
            if (i > 0)
                out += u',';
            fElements[i].writeTo(out);
        }
        out += u']';
        return;
    case Kind::Object:
        out += u'{';
        for (size_t i = 0; i < fMembers.size(); ++i) {
            if (i > 0)
                out += u',';
            AppendJsonString(out, fMembers[i].key);
            out += u':';
            fMembers[i].value.writeTo(out);
        }
        out += u'}';
        return;
    }
}

const JsonValue* JsonValue::find(QStringView key) const {
    for (auto it = fMembers.rbegin(); it != fMembers.rend(); ++it)
        if (it->key == key)
            return &it->value;
    return nullptr;
}

JsonValue& JsonValue::append(JsonValue element) {
    fElements.push_back(std::move(element));
    return *this;
}

JsonValue& JsonValue::add(QString key, JsonValue value) {
    fMembers.push_back({std::move(key), std::move(value)});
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
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag |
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
