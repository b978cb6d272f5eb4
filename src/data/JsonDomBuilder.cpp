#include "data/JsonStorage.h"
#include "data/JsonValue.h"

#include <new>
#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {
constexpr size_t kMaxDepth = 256; // deeper nesting is refused rather than risking the stack
using Utf16 = rapidjson::UTF16<char16_t>;
} // namespace

// Builds the nodes of a document from the parser's events. Strings, numbers and keys
// stay where the parser left them in the text. The values and keys of the open
// containers wait on two stacks and move into one run of nodes when their container
// closes; the parser tells how many there are.
class JsonDomBuilder : public rapidjson::BaseReaderHandler<Utf16, JsonDomBuilder> {
    using Kind = JsonValue::Kind;

public:
    explicit JsonDomBuilder(JsonDocument& aDocument) : fDocument(aDocument) {}

    bool Null() { return add({Kind::Null, 0, nullptr}); }
    bool Bool(bool value) { return add({value ? Kind::True : Kind::False, 0, nullptr}); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool) {
        return add({Kind::Number, length, text});
    }
    bool String(const Ch* text, rapidjson::SizeType length, bool) {
        return add({Kind::String, length, text});
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool) {
        fKeys.emplace_back(text, static_cast<qsizetype>(length));
        return true;
    }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType count) {
        JsonMember* run = fDocument.members.take(count);
        const size_t firstValue = fValues.size() - count;
        const size_t firstKey = fKeys.size() - count;
        for (size_t i = 0; i < count; ++i)
            new (run + i) JsonMember{fKeys[firstKey + i], node(fValues[firstValue + i])};
        fKeys.resize(firstKey);
        return close({Kind::Object, count, run});
    }
    bool EndArray(rapidjson::SizeType count) {
        JsonValue* run = fDocument.elements.take(count);
        const size_t firstValue = fValues.size() - count;
        for (size_t i = 0; i < count; ++i)
            new (run + i) JsonValue(node(fValues[firstValue + i]));
        return close({Kind::Array, count, run});
    }

    JsonValue takeRoot() { return node(fRoot); }

private:
    // A value until it has its place: the nodes themselves own nothing either.
    struct Pending {
        Kind kind;
        uint32_t size;
        const void* data;
    };

    static JsonValue node(const Pending& value) {
        return JsonValue(value.kind, value.data, value.size);
    }
    bool open() {
        if (fDepth >= kMaxDepth)
            return false;
        ++fDepth;
        return true;
    }
    bool close(const Pending& container) {
        fValues.resize(fValues.size() - container.size);
        --fDepth;
        return add(container);
    }
    bool add(const Pending& value) {
        if (fDepth == 0)
            fRoot = value;
        else
            fValues.push_back(value);
        return true;
    }

    JsonDocument& fDocument;
    size_t fDepth = 0;
    std::vector<Pending> fValues;
    std::vector<QStringView> fKeys;
    Pending fRoot{Kind::Null, 0, nullptr};
};

std::optional<JsonValue> JsonValue::parse(QStringView text, QString* error) {
    // In-situ parsing of our own copy: the parser hands out pieces of the buffer itself
    // (its copying number reader mangles UTF-16 number text).
    auto document = std::make_unique<JsonDocument>();
    document->text.assign(reinterpret_cast<const char16_t*>(text.data()),
                          static_cast<size_t>(text.size()));
    rapidjson::GenericInsituStringStream<Utf16> stream(document->text.data());
    rapidjson::GenericReader<Utf16, Utf16> reader;
    JsonDomBuilder builder(*document);
    // Recursive descent is bounded by the builder's depth limit: it refuses to open a
    // container before the parser descends into it.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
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
    JsonValue root = builder.takeRoot();
    root.fStorage.reset(document.release());
    return root;
}

std::optional<qsizetype> JsonValue::offsetIn(const JsonValue& aDocument, const void* aCharacters) {
    if (!aCharacters || !aDocument.fStorage ||
        aDocument.fStorage->holds != Storage::Holds::Document)
        return std::nullopt;
    const std::u16string& text = static_cast<const JsonDocument&>(*aDocument.fStorage).text;
    const auto* at = static_cast<const char16_t*>(aCharacters);
    if (at < text.data() || at > text.data() + text.size())
        return std::nullopt;
    return at - text.data();
}

const void* JsonValue::characters() const {
    return fKind == Kind::String || fKind == Kind::Number ? fData : nullptr;
}
