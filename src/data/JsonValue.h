#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

struct JsonMember;

// The JSON model every record reads through: members in document order,
// duplicate keys kept, numbers kept as their literal text.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, False, True, Number, String, Array, Object };

    JsonValue() = default;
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
    // Compact JSON text.
    QString toJson() const;

    // Empty for values that are not an array or an object.
    const std::vector<JsonValue>& elements() const;
    const std::vector<JsonMember>& members() const;
    // The last member of that key (a later duplicate wins), or nullptr.
    const JsonValue* find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }

    JsonValue& append(JsonValue element);
    JsonValue& add(QString key, JsonValue value);
    JsonValue& add(QString key, QString text); // a JSON string member

    // Parses one complete JSON text; nullopt and the reason when it is not one.
    static std::optional<JsonValue> parse(QStringView text, QString* error = nullptr);

private:
    friend class JsonDomBuilder;
    void writeTo(QString& out) const;

    using Elements = std::vector<JsonValue>;
    using Members = std::vector<JsonMember>;

    Kind fKind = Kind::Null;
    // The text of a string or a number, or the children of an array or an object:
    // one of them at a time keeps the many small values of a large answer small.
    std::variant<std::monostate, QString, Elements, Members> fData;
};

struct JsonMember {
    QString key;
    JsonValue value;
};

// A JSON string literal with every character JSON requires escaped.
void AppendJsonString(QString& out, QStringView text);
