#pragma once

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonRead.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

// A record's fields declared once: the key the server sends, the member, and the kind
// that says how the value is read and written. Reading, copying, clearing and ToJSON all
// walk the same table, so a field cannot be added to one of them and forgotten in another.
namespace fields {

// The kinds: how a value is read and, for records that send themselves, written as a
// JSON string. A kind may also say how the member is copied (Copy).
struct Int { // strict: a text that is not a whole number throws
    static void Read(int& aField, const JsonValue& aValue) { aField = json::Int(aValue); }
    static QString Write(int aField) { return QString::number(aField); }
};
struct IntIfValid : Int { // anything else leaves the member as it was
    static void Read(int& aField, const JsonValue& aValue) { json::IntIfValid(aValue, aField); }
};
struct Float { // strict regional decimal
    static void Read(Extended& aField, const JsonValue& aValue) { aField = json::Float(aValue); }
    static QString Write(Extended aField) { return FloatToStr(aField); }
};
struct FloatIfValid : Float {
    static void Read(Extended& aField, const JsonValue& aValue) {
        json::FloatIfValid(aValue, aField);
    }
};
struct Text { // a ShortString is cut to its capacity by its assignment
    template <int N> static void Read(ShortString<N>& aField, const JsonValue& aValue) {
        json::SetText(aField, aValue);
    }
    static void Read(QString& aField, const JsonValue& aValue) { aField = aValue.text(); }
    template <int N> static QString Write(const ShortString<N>& aField) { return aField.str(); }
    static QString Write(const QString& aField) { return aField; }
};
struct DateTime {
    static void Read(TDateTime& aField, const JsonValue& aValue) {
        aField = json::DateTime(aValue);
    }
    static QString Write(TDateTime aField) { return DateTimeToISOStr(aField); }
};
struct TrueLiteral {
    static void Read(bool& aField, const JsonValue& aValue) {
        aField = json::IsTrueLiteral(aValue);
    }
    static QString Write(bool aField) { return BooleanToStrInt(aField); }
};
struct OneOrTrue : TrueLiteral {
    static void Read(bool& aField, const JsonValue& aValue) { aField = json::IsOneOrTrue(aValue); }
};

// A key's length and first two characters in one word: reading a pair passes over a row
// with one comparison, and compares the whole key only where the tags agree.
constexpr uint64_t KeyTag(QStringView aKey) {
    const auto at = [aKey](qsizetype i) -> uint64_t {
        return i < aKey.size() ? aKey[i].unicode() : 0;
    };
    return uint64_t{static_cast<uint32_t>(aKey.size())} | at(0) << 32 | at(1) << 48;
}
// No JSON key has this tag: a row without a key or alias never matches, not even "".
inline constexpr uint64_t kNoKey = ~uint64_t{0};
constexpr uint64_t RowTag(QStringView aName) {
    return aName.isEmpty() ? kNoKey : KeyTag(aName);
}

// One row of a record's table. Plain function pointers, so that a table is a constant
// and reading a pair costs a key comparison and one call.
template <class R> struct TField {
    using TRead = void (*)(R&, const JsonValue&);
    using TCopy = void (*)(R&, const R&);
    using TClear = void (*)(R&);
    using TWrite = QString (*)(const R&);

    QStringView Key;      // empty: never in JSON
    QStringView Alias;    // a second key read for the same field (the short keys)
    QStringView WriteKey; // ToJSON writes this key instead of Key
    TRead Read = nullptr;
    TCopy Copy = nullptr;
    TClear Clear = nullptr;
    TWrite Write = nullptr; // null: not in ToJSON
    uint64_t KeyTag = kNoKey;
    uint64_t AliasTag = kNoKey;

    constexpr void SetKeys(QStringView aKey, QStringView aAlias) {
        Key = aKey;
        Alias = aAlias;
        KeyTag = RowTag(aKey);
        AliasTag = RowTag(aAlias);
    }

    constexpr TField WrittenAs(QStringView aKey) const {
        TField field = *this;
        field.WriteKey = aKey;
        return field;
    }
};

// The rows of record R. Member is a pointer to a member of R or of a base of R.
template <class R> struct Of {
    template <auto Member>
    using TMember = std::remove_reference_t<decltype(std::declval<R&>().*Member)>;

    // Read from aKey (or aAlias), copied, cleared and written by ToJSON when Kind can.
    template <auto Member, class Kind>
    static constexpr TField<R> Field(QStringView aKey, QStringView aAlias = {}) {
        using M = TMember<Member>;
        TField<R> field = Kept<Member, Kind>();
        field.SetKeys(aKey, aAlias);
        field.Read = [](R& aRecord, const JsonValue& aValue) {
            Kind::Read(aRecord.*Member, aValue);
        };
        if constexpr (requires(const M& aValue) { Kind::Write(aValue); })
            field.Write = [](const R& aRecord) { return Kind::Write(aRecord.*Member); };
        return field;
    }

    // A member the server never sends: copied and cleared only.
    template <auto Member, class Kind = void> static constexpr TField<R> Kept() {
        using M = TMember<Member>;
        TField<R> field;
        if constexpr (requires(M & aTo, const M& aFrom) { Kind::Copy(aTo, aFrom); })
            field.Copy = [](R& aTo, const R& aFrom) { Kind::Copy(aTo.*Member, aFrom.*Member); };
        else
            field.Copy = [](R& aTo, const R& aFrom) { aTo.*Member = aFrom.*Member; };
        field.Clear = [](R& aRecord) { aRecord.*Member = M{}; };
        return field;
    }

    // A value (mostly a nested object) that sets members Field rows declare: read only.
    static constexpr TField<R> Block(QStringView aKey, QStringView aAlias,
                                     typename TField<R>::TRead aRead) {
        TField<R> field;
        field.SetKeys(aKey, aAlias);
        field.Read = aRead;
        return field;
    }
};

template <class R> using TFields = std::span<const TField<R>>;

// Exact keys, once the tags agree (so the lengths are equal).
inline bool SameKey(QStringView aName, QStringView aKey) {
    return std::memcmp(aName.utf16(), aKey.utf16(), aKey.size() * sizeof(char16_t)) == 0;
}

// The first row of that key reads the value; an unknown key is passed over.
template <class R>
void ReadPair(std::type_identity_t<TFields<R>> aFields, R& aRecord, QStringView aKey,
              const JsonValue& aValue) {
    const uint64_t tag = KeyTag(aKey);
    for (const TField<R>& field : aFields) {
        if ((field.KeyTag == tag && SameKey(field.Key, aKey)) ||
            (field.AliasTag == tag && SameKey(field.Alias, aKey))) {
            field.Read(aRecord, aValue);
            return;
        }
    }
}

// json::ReadPairs over the table: pairs in document order, later duplicates win, any
// error clears the record and gives false. The walk is its own, without a std::function
// call per pair: this is the catalogue's hot path.
template <class R>
bool ReadPairs(std::type_identity_t<TFields<R>> aFields, R& aRecord, const JsonValue& aObject,
               const json::ErrorReport& aOnError = {}) {
    try {
        for (const JsonMember& member : json::Object(aObject).members())
            ReadPair<R>(aFields, aRecord, member.key, member.value);
        return true;
    } catch (const std::exception& error) {
        json::ReadFailed(aRecord, error, aOnError);
        return false;
    }
}

// Reads every row from its key, which must be there (JsonError otherwise), in table order.
template <class R>
void ReadRequired(std::type_identity_t<TFields<R>> aFields, R& aRecord, const JsonValue& aObject) {
    for (const TField<R>& field : aFields)
        if (field.Read)
            field.Read(aRecord, json::Required(aObject, field.Key));
}

template <class R> void Copy(std::type_identity_t<TFields<R>> aFields, R& aTo, const R& aFrom) {
    for (const TField<R>& field : aFields)
        if (field.Copy)
            field.Copy(aTo, aFrom);
}

template <class R> void Clear(std::type_identity_t<TFields<R>> aFields, R& aRecord) {
    for (const TField<R>& field : aFields)
        if (field.Clear)
            field.Clear(aRecord);
}

// Every written row in table order, each value a JSON string.
template <class R> JsonValue ToJSON(std::type_identity_t<TFields<R>> aFields, const R& aRecord) {
    JsonValue object = JsonValue::object();
    for (const TField<R>& field : aFields)
        if (field.Write)
            object.add((field.WriteKey.isEmpty() ? field.Key : field.WriteKey).toString(),
                       field.Write(aRecord));
    return object;
}

} // namespace fields
