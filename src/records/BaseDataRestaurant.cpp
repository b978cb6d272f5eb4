/*
 * Fills TBaseDataRestaurant from a JSON answer. The fixed keys come through the kRequired field
 * table. VAT rates, invoicing details, EET settings, software versions and the table map may each
 * come as flat top-level keys, as a nested block, or both. For each group the flat keys are read
 * first and the block second, so the block's values win. Assign catches any exception from these
 * reads, reports it together with the JSON and clears the whole record, so a failed answer leaves
 * no half-filled data.
 */
#include "records/BaseDataRestaurant.h"

#include "core/Errors.h"
#include "data/FieldTable.h"
#include "records/ReadErrorReport.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

using F = fields::Of<TBaseDataRestaurant>;

// The keys every registration answer carries.
constexpr fields::TField<TBaseDataRestaurant> kRequired[] = {
    F::Field<&TBaseDataRestaurant::Hash, fields::Text>(u"restaurant_hash"),
    F::Field<&TBaseDataRestaurant::Name, fields::Text>(u"name"),
    F::Field<&TBaseDataRestaurant::City, fields::Text>(u"city"),
    F::Field<&TBaseDataRestaurant::Street, fields::Text>(u"street"),
    F::Field<&TBaseDataRestaurant::Phone, fields::Text>(u"phone"),
    F::Field<&TBaseDataRestaurant::WWW, fields::Text>(u"www"),
    F::Field<&TBaseDataRestaurant::Zip, fields::Text>(u"zip"),
    F::Field<&TBaseDataRestaurant::DefaultCurrencyID, fields::IntIfValid>(u"default_currency_id"),
};

// aRead runs only when the key exists. An absent key leaves the target as it was, which lets a
// later block override earlier keys one at a time.
template <class Read> void IfPresent(const JsonValue& aObject, QStringView aKey, Read&& aRead) {
    if (const JsonValue* value = aObject.find(aKey))
        aRead(*value);
}

// The map comes as an object whose member values are its pieces, or as one string
// holding the map written with apostrophes instead of double quotes.
QString MapText(const JsonValue& aRestMap) {
    // Each member value is written back as JSON, and the pieces are joined with commas to form the
    // body of an array.
    QStringList pieces;
    for (const JsonMember& member : json::Object(aRestMap).members())
        pieces << member.value.toJson();
    const QString joined = pieces.join(u',');
    qsizetype start = 0;
    qsizetype end = joined.size();
    // All leading and trailing double quotes are stripped, not just one pair, because a string
    // member serialises together with its own quotes.
    while (start < end && joined[start] == u'"')
        ++start;
    while (end > start && joined[end - 1] == u'"')
        --end;
    const QString inner = joined.mid(start, end - start);
    QString quoted = inner;
    quoted.replace(u'\'', u'"');
    QString error;
    // Example: a member string {'id':1} serialises as "{'id':1}", loses its quotes, becomes
    // {"id":1} and parses as [{"id":1}].
    auto map = JsonValue::parse(QString(u'[' + quoted + u']'), &error);
    // A map sent as proper JSON may hold apostrophes inside its names; the
    // replacement breaks those, the text as it came does not.
    if (!map)
        map = JsonValue::parse(QString(u'[' + inner + u']'));
    // error holds the reason from the first attempt, the one with the apostrophes replaced.
    if (!map)
        throw JsonError(QStringLiteral("Mapu stolů nelze načíst: ") + error);
    // The parsed array is written back as JSON, so Map holds text that parsed.
    return map->toJson();
}

} // namespace

void TBaseDataRestaurant::ClearData() {
    // Resets every part, including the map, to its empty or default state; Assign calls it after a
    // failed read.
    fields::Clear(kRequired, *this);
    ResetVat();
    Invoices = {};
    EET = {};
    SoftwareVersions = {};
    Map.clear();
}

bool TBaseDataRestaurant::Assign(const JsonValue& aJsonValue) {
    try {
        // Cleared first: a currency id that is no whole number reads as 0, not as the last one.
        fields::Clear(kRequired, *this);
        fields::ReadRequired(kRequired, *this, aJsonValue);
        ReadVat(aJsonValue);
        ReadInvoices(aJsonValue);
        ReadEET(aJsonValue);
        ReadSoftwareVersions(aJsonValue);
        ReadMap(aJsonValue);
        return true;
    } catch (const std::exception& error) {
        // Any std::exception from the readers ends up here, and ClearData then drops whatever was
        // read before the failure.
        ReportReadError(error, QString(), aJsonValue);
        ClearData();
        return false;
    }
}

void TBaseDataRestaurant::ResetVat() {
    VatFull = kDefaultVatFull;
    VatReduced = kDefaultVatReduced;
    VatReduced2 = kDefaultVatReduced2;
    VatReduced3 = kDefaultVatReduced3;
    VatNone = kDefaultVatNone;
}

void TBaseDataRestaurant::ReadVat(const JsonValue& aJsonValue) {
    // Rates start from their defaults, so a key missing from this answer does not keep the rate
    // from an earlier one.
    ResetVat();
    const std::pair<QStringView, Extended*> topLevel[] = {
        {u"vat_full", &VatFull},         {u"vat_reduced", &VatReduced},
        {u"vat_reduced2", &VatReduced2}, {u"vat_reduced3", &VatReduced3},
        {u"vat_none", &VatNone},
    };
    // Named captures rather than captured structured bindings: clang 14 (the fuzzing build)
    // does not take the latter.
    for (const auto& entry : topLevel)
        IfPresent(aJsonValue, entry.first,
                  [rate = entry.second](const JsonValue& v) { *rate = json::Float(v); });

    // The vat block is read after the flat keys, so vat_full 21 with vat.FULL 15 gives 15. Its
    // values go through FloatIfValid instead of Float.
    IfPresent(aJsonValue, u"vat", [this](const JsonValue& vat) {
        const std::pair<QStringView, Extended*> byType[] = {
            {u"FULL", &VatFull},         {u"REDUCED", &VatReduced}, {u"REDUCED2", &VatReduced2},
            {u"REDUCED3", &VatReduced3}, {u"NONE", &VatNone},
        };
        for (const auto& entry : byType)
            IfPresent(json::Object(vat), entry.first,
                      [rate = entry.second](const JsonValue& v) { json::FloatIfValid(v, *rate); });
    });
}

void TBaseDataRestaurant::ReadInvoices(const JsonValue& aJsonValue) {
    // The flat invoices_* keys are read first; the keys in the invoices block then overwrite them
    // one by one.
    Invoices = {};
    IfPresent(aJsonValue, u"invoices_ico", [this](const JsonValue& v) { Invoices.IC = v.text(); });
    IfPresent(aJsonValue, u"invoices_dic", [this](const JsonValue& v) { Invoices.DIC = v.text(); });
    IfPresent(aJsonValue, u"invoices_is_payer",
              [this](const JsonValue& v) { Invoices.IsPayer = json::IsOneOrTrue(v); });
    IfPresent(aJsonValue, u"invoices_name",
              [this](const JsonValue& v) { Invoices.Name = v.text(); });

    IfPresent(aJsonValue, u"invoices", [this](const JsonValue& invoices) {
        const JsonValue& block = json::Object(invoices);
        IfPresent(block, u"ico", [this](const JsonValue& v) { Invoices.IC = v.text(); });
        IfPresent(block, u"dic", [this](const JsonValue& v) { Invoices.DIC = v.text(); });
        IfPresent(block, u"is_vat_payer",
                  [this](const JsonValue& v) { Invoices.IsPayer = json::IsOneOrTrue(v); });
        IfPresent(block, u"invoices_name",
                  [this](const JsonValue& v) { Invoices.Name = v.text(); });
    });
}

void TBaseDataRestaurant::ReadEET(const JsonValue& aJsonValue) {
    // EET is reset first, so details from an earlier answer do not linger.
    EET = {};
    // The details stand at the top level with the prefix "eet_", in the block without it.
    const auto readDetails = [this](const JsonValue& block, const QString& prefix) {
        IfPresent(block, QString(prefix + u"hash"_s),
                  [this](const JsonValue& v) { EET.Hash = v.text(); });
        IfPresent(block, QString(prefix + u"valid_to"_s),
                  [this](const JsonValue& v) { EET.ValidTo = json::DateTime(v); });
        IfPresent(block, QString(prefix + u"id_provoz"_s),
                  [this](const JsonValue& v) { json::IntIfValid(v, EET.IDProvoz); });
        IfPresent(block, QString(prefix + u"id_pokl"_s),
                  [this](const JsonValue& v) { json::IntIfValid(v, EET.IDPokl); });
    };
    IfPresent(aJsonValue, u"eet_enabled",
              [this](const JsonValue& v) { EET.Enabled = json::IsTrueLiteral(v); });
    readDetails(aJsonValue, u"eet_"_s);

    IfPresent(aJsonValue, u"eet", [this, &readDetails](const JsonValue& eet) {
        const JsonValue& block = json::Object(eet);
        IfPresent(block, u"enabled",
                  [this](const JsonValue& v) { EET.Enabled = json::IsTrueLiteral(v); });
        // Enabled is the block's own flag if it has one, otherwise the flat eet_enabled. When it
        // is false, details already read from eet_ keys are cleared, so eet_hash combined with
        // eet.enabled false leaves Hash empty.
        if (EET.Enabled) {
            readDetails(block, QString());
        } else {
            EET.Hash.clear();
            EET.ValidTo = 0;
            EET.IDProvoz = 0;
            EET.IDPokl = 0;
        }
    });
}

void TBaseDataRestaurant::ReadSoftwareVersions(const JsonValue& aJsonValue) {
    // The flat version_* keys are read first; the software_versions block overrides them.
    SoftwareVersions = {};
    IfPresent(aJsonValue, u"version_server",
              [this](const JsonValue& v) { SoftwareVersions.Server = v.text(); });
    IfPresent(aJsonValue, u"version_bar",
              [this](const JsonValue& v) { SoftwareVersions.Bar = v.text(); });

    IfPresent(aJsonValue, u"software_versions", [this](const JsonValue& versions) {
        const JsonValue& block = json::Object(versions);
        // The block counts only when it has bar. In that case server is also read from the block,
        // through json::Required.
        IfPresent(block, u"bar", [this, &block](const JsonValue& bar) {
            SoftwareVersions.Bar = bar.text();
            SoftwareVersions.Server = json::Required(block, u"server").text();
        });
    });
}

void TBaseDataRestaurant::ReadMap(const JsonValue& aJsonValue) {
    // rest_map is read first, and tables_map fills Map only while it is still empty, so rest_map
    // wins when both are present.
    IfPresent(aJsonValue, u"rest_map",
              [this](const JsonValue& restMap) { Map = MapText(restMap); });
    IfPresent(aJsonValue, u"tables_map", [this](const JsonValue& tablesMap) {
        if (Map.isEmpty())
            Map = tablesMap.toJson();
    });
}
