/*
 * Reads catalogue products from the server's list, where an element may use long or short keys,
 * and works out their price and VAT rate for eating in or taking away. One field table drives
 * clearing, copying and reading, and helper functions read the nested blocks for VAT, half
 * portions and printing. Lookups by id, EAN or PLU share one search that downloads an empty cache
 * first. Rates come from the restaurant record, so they are 0 until that record is filled.
 */
#include "records/DataProduct.h"

#include "data/FieldTable.h"
#include "data/JsonRead.h"
#include "records/DataRestaurant.h"
#include "records/ProductsCache.h"

using namespace Qt::StringLiterals;

namespace {

using F = fields::Of<TDataProduct>;

// Whole-number prices only; a price with decimals keeps the field as it was.
struct WholePrice {
    // The value is taken as text: "120" gives 120, while "120.50" is not a whole number and leaves
    // the previous price.
    static void Read(Extended& aField, const JsonValue& aValue) {
        // The view may point into this buffer, so the buffer lives in the same scope as text.
        QString space;
        const QStringView text = aValue.textView(space);
        if (GetStrIsInt(text)) // at most 12 characters: always fits
            aField = static_cast<Extended>(text.toLongLong());
    }
};

// Returns null when the key is absent, and callers treat that as "leave the field as it is" or
// "use the default".
const JsonValue* Member(const JsonValue& aObject, QStringView aKey) {
    return json::Object(aObject).find(aKey);
}

// Both spellings are tried in order, so when an element carries both "normal" and "n" the short
// one wins. A block with neither key leaves the type empty because of the clear.
void ReadVatTypes(TDataProduct& aProduct, const JsonValue& aValue) {
    aProduct.VatNormal.clear();
    for (QStringView key : {u"normal", u"n"})
        if (const JsonValue* type = Member(aValue, key))
            json::SetText(aProduct.VatNormal, *type);
    aProduct.VatTakeAway.clear();
    for (QStringView key : {u"takeaway", u"t"})
        if (const JsonValue* type = Member(aValue, key))
            json::SetText(aProduct.VatTakeAway, *type);
}

// A block without "enabled" set to the literal true changes nothing, so half prices read from hpn
// and hpd keys are kept.
void ReadHalfPrices(TDataProduct& aProduct, const JsonValue& aValue) {
    const JsonValue* enabled = Member(aValue, u"enabled");
    if (!enabled || !json::IsTrueLiteral(*enabled))
        return;
    // An enabled block resets both prices, so a missing price reads as 0. price_reduced also stays
    // 0 when its value is not a valid number.
    aProduct.HalfPriceNormal = 0;
    if (const JsonValue* price = Member(aValue, u"price_normal"))
        aProduct.HalfPriceNormal = json::Float(*price);
    aProduct.HalfPriceReduced = 0;
    if (const JsonValue* price = Member(aValue, u"price_reduced"))
        json::FloatIfValid(*price, aProduct.HalfPriceReduced);
}

// A missing auto_print, or any value other than the literal true, turns printing at table close
// off.
void ReadAutoPrint(TDataProduct& aProduct, const JsonValue& aValue) {
    const JsonValue* autoPrint = Member(aValue, u"auto_print");
    aProduct.OnTableClose = autoPrint && json::IsTrueLiteral(*autoPrint);
}

// Long keys and their short forms; the rows most elements carry come first, as every
// pair is looked up from the top.
constexpr fields::TField<TDataProduct> kFields[] = {
    F::Field<&TDataProduct::ID, fields::Int>(u"product_id", u"pi"),
    F::Field<&TDataProduct::IDCategory, fields::Int>(u"category_id", u"ci"),
    F::Field<&TDataProduct::Name, fields::Text>(u"name", u"n"),
    F::Field<&TDataProduct::Position, fields::Int>(u"position"),
    F::Field<&TDataProduct::PriceNormal, WholePrice>(u"price_normal", u"pn"),
    F::Field<&TDataProduct::PriceReduced, WholePrice>(u"price_reduced", u"pd"),
    F::Field<&TDataProduct::_CategoryColor, fields::Text>(u"category_color", u"cc"),
    F::Block(u"vat", u"v", ReadVatTypes),
    F::Field<&TDataProduct::VatNormal, fields::Text>(u"vn"),
    F::Field<&TDataProduct::VatTakeAway, fields::Text>(u"vt"),
    F::Field<&TDataProduct::Ean, fields::Text>(u"ean"),
    F::Field<&TDataProduct::Plu, fields::Text>(u"plu"),
    F::Block(u"half", {}, ReadHalfPrices),
    F::Field<&TDataProduct::HalfPriceNormal, fields::FloatIfValid>(u"hpn"),
    F::Field<&TDataProduct::HalfPriceReduced, fields::FloatIfValid>(u"hpd"),
    F::Block(u"on_table_close", {}, ReadAutoPrint),
    F::Field<&TDataProduct::OnTableClose, fields::TrueLiteral>(u"tc_ap"),
};

} // namespace

// The members start cleared; ClearData is for a record that is reused. A catalogue
// download builds thousands of these.
TDataProduct::TDataProduct() {
    TableName = QStringLiteral("products");
}

void TDataProduct::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataProduct::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* product = dynamic_cast<const TDataProduct*>(aData))
        fields::Copy(kFields, *this, *product);
}

std::unique_ptr<TData> TDataProduct::Clone() const {
    return CloneAs(*this);
}

bool TDataProduct::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // No error report is passed to ReadPairs here. The result is false when reading fails or when
    // the id is 0.
    Exists = read && ID != 0;
    return Exists;
}

// Clears the record, then copies the first cached product the predicate accepts. Items that are
// not TDataProduct are skipped.
template <class Match> void TDataProduct::FindInCache(Match&& aMatch) {
    TProductsCache& cache = GetProductsCache();
    if (cache.IsEmpty())
        cache.Download(false);
    // Cleared before the search so that a miss leaves none of the earlier product's values.
    ClearData();
    for (const auto& item : cache.Items()) {
        const auto* product = dynamic_cast<const TDataProduct*>(item.get());
        if (product && aMatch(*product)) {
            Assign(product);
            return;
        }
    }
}

void TDataProduct::GetDataFromCache(int aID) {
    FindInCache([aID](const TDataProduct& product) { return product.ID == aID; });
}

// Exact, case-sensitive comparison. An empty aEan (and likewise an empty aPlu below) matches the
// first product that has no code.
void TDataProduct::GetDataFromCacheEAN(const QString& aEan) {
    FindInCache([&aEan](const TDataProduct& product) { return product.Ean.str() == aEan; });
}

void TDataProduct::GetDataFromCachePLU(const QString& aPlu) {
    FindInCache([&aPlu](const TDataProduct& product) { return product.Plu.str() == aPlu; });
}

// With no product loaded (id 0) the type is always FULL. Otherwise it is the stored type, which
// may be empty.
QString TDataProduct::GetVatType(bool aIsTakeAway) const {
    if (ID == 0)
        return QStringLiteral("FULL");
    return aIsTakeAway ? VatTakeAway.str() : VatNormal.str();
}

// Maps the type name to the restaurant's rate. For example, take-away type "REDUCED" with
// VatReduced at 15 gives 15. An unknown or empty type gives 0, not the full rate.
Extended TDataProduct::GetVat(bool aIsTakeAway) const {
    const TDataRestaurant& restaurant = GetRestaurant();
    if (ID == 0)
        return restaurant.VatFull;
    const QString type = aIsTakeAway ? VatTakeAway.str() : VatNormal.str();
    if (type == u"FULL"_s)
        return restaurant.VatFull;
    if (type == u"REDUCED"_s)
        return restaurant.VatReduced;
    if (type == u"REDUCED2"_s)
        return restaurant.VatReduced2;
    if (type == u"REDUCED3"_s)
        return restaurant.VatReduced3;
    if (type == u"NONE"_s)
        return restaurant.VatNone;
    return 0;
}

// With no product (id 0) the price is 1. Only the type REDUCED picks the reduced prices; FULL,
// REDUCED2, REDUCED3, NONE and unknown types use the normal ones. For example, take-away REDUCED
// with aIsHalf gives HalfPriceReduced.
Extended TDataProduct::GetPrice(bool aIsTakeAway, bool aIsHalf) const {
    if (ID == 0)
        return 1;
    if (GetVatType(aIsTakeAway) == u"REDUCED"_s)
        return aIsHalf ? HalfPriceReduced : PriceReduced;
    return aIsHalf ? HalfPriceNormal : PriceNormal;
}

// All fourteen fields of the table appear here, the category colour too, so a change to any of
// them makes the product panel refresh.
QString TDataProduct::ValuesToString() const {
    const QChar plus = u'+';
    return QString::number(ID) + plus + QString::number(IDCategory) + plus + Name.str() + plus +
           QString::number(Position) + plus + Plu.str() + plus + Ean.str() + plus +
           FloatToSaveStr(PriceNormal) + plus + FloatToSaveStr(PriceReduced) + plus +
           FloatToSaveStr(HalfPriceNormal) + plus + FloatToSaveStr(HalfPriceReduced) + plus +
           VatNormal.str() + plus + VatTakeAway.str() + plus + BooleanToStrInt(OnTableClose) +
           plus + _CategoryColor.str();
}
