#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

struct JsonMember;
struct JsonBuiltArray;
struct JsonBuiltObject;

// The JSON model every record reads through: members in document order,
// duplicate keys kept, numbers kept as their literal text.
//
// A parsed document keeps its text and its nodes in one block that the root owns:
// strings, numbers and keys are views into the text, and the children of every array
// and object lie side by side. A copy is independent of the value it was taken from.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, False, True, Number, String, Array, Object };

    JsonValue() = default;
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept { *this = std::move(other); }
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() = default;

    static JsonValue null() { return JsonValue(); }
    static JsonValue boolean(bool value);
    static JsonValue number(QString literal);
    static JsonValue string(QString text);
    static JsonValue array();
    static JsonValue object();

    Kind kind() const { return fKind; }
    bool isNull() const { return fKind == Kind::Null; }
    bool isTrue() const { return fKind == Kind::True; }
    bool isString() const { return fKind == Kind::String; }
    bool isNumber() const { return fKind == Kind::Number; }
    bool isArray() const { return fKind == Kind::Array; }
    bool isObject() const { return fKind == Kind::Object; }

    // The value as records take it: a string's content, a number's literal,
    // "true", "false" or "null"; arrays and objects give their JSON text.
    QString text() const;
    // text() without copying the characters of a string, number or literal; the text
    // of an array or an object is written into `space`, which the view then shows.
    QStringView textView(QString& space) const;
    // Compact JSON text.
    QString toJson() const;

    // Empty for values that are not an array or an object.
    std::span<const JsonValue> elements() const;
    std::span<const JsonMember> members() const;
    // The last member of that key (a later duplicate wins), or nullptr.
    const JsonValue* find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }

    // Appending to a value that is not an array makes it one; adding to a value that is
    // not an object makes it one.
    JsonValue& append(JsonValue element);
    JsonValue& add(QString key, JsonValue value);
    JsonValue& add(QString key, QString text); // a JSON string member

    // Parses one complete JSON text; nullopt and the reason when it is not one.
    static std::optional<JsonValue> parse(QStringView text, QString* error = nullptr);
    // Where this string, number or member key of a document parsed as aDocument stands in the
    // text it was parsed from, in characters; none for anything else.
    static std::optional<qsizetype> offsetIn(const JsonValue& aDocument, const void* aCharacters);
    // The characters of a string or number, for offsetIn; null for other values.
    const void* characters() const;

    // What a value owns: the parsed document it is the root of, or what a builder gave it.
    struct Storage;
    struct StorageDelete {
        void operator()(Storage* storage) const;
    };

private:
    friend class JsonDomBuilder;
    // A view of characters or children that something else keeps.
    JsonValue(Kind kind, const void* data, size_t size)
        : fKind(kind), fSize(static_cast<uint32_t>(size)), fData(data) {}
    static JsonValue builtText(Kind kind, QString text);
    JsonBuiltArray& builtArray();
    JsonBuiltObject& builtObject();

    QStringView scalarText() const;
    void writeTo(QString& out) const;

    Kind fKind = Kind::Null;
    // Characters of a text, children of an array or an object: a parsed document counts
    // them in 32 bits too.
    uint32_t fSize = 0;
    // The characters of a text, or the first child of an array or an object.
    const void* fData = nullptr;
    // Only on values that own what fData points into.
    std::unique_ptr<Storage, StorageDelete> fStorage;
};

inline JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other)
        return *this;
    // Ours goes only after other is taken over: other may live inside what we own.
    const auto old = std::move(fStorage);
    fKind = std::exchange(other.fKind, Kind::Null);
    fSize = std::exchange(other.fSize, 0);
    fData = std::exchange(other.fData, nullptr);
    fStorage = std::move(other.fStorage);
    return *this;
}

struct JsonMember {
    QStringView key; // lives as long as the object that holds the member
    JsonValue value;
};

// A JSON string literal with every character JSON requires escaped.
void AppendJsonString(QString& out, QStringView text);
