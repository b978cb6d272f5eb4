#include "records/DataProduct.h"

#include "data/JsonRead.h"
#include "records/DataRestaurant.h"
#include "records/ProductsCache.h"

using namespace Qt::StringLiterals;

namespace {

// Whole-number prices only; a price with decimals keeps the field as it was.
void PriceIfWhole(const JsonValue& aValue, Extended& aField) {
    QString space;
    const QStringView text = aValue.textView(space);
    if (GetStrIsInt(text)) // at most 12 characters: always fits
        aField = static_cast<Extended>(text.toLongLong());
}

const JsonValue* Member(const JsonValue& aObject, QStringView aKey) {
    return json::Object(aObject).find(aKey);
}

} // namespace

TDataProduct::TDataProduct() {
    ClearData();
    TableName = QStringLiteral("products");
}

void TDataProduct::ClearData() {
    TData::ClearData();
    IDCategory = 0;
    Name.clear();
    Position = 0;
    PriceNormal = 0;
    PriceReduced = 0;
    Ean.clear();
    Plu.clear();
    HalfPriceNormal = 0;
    HalfPriceReduced = 0;
    VatNormal.clear();
    VatTakeAway.clear();
    OnTableClose = false;
    _CategoryColor.clear();
}

void TDataProduct::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* product = dynamic_cast<const TDataProduct*>(aData);
    if (!product)
        return;
    IDCategory = product->IDCategory;
    Name = product->Name;
    Position = product->Position;
    PriceNormal = product->PriceNormal;
    PriceReduced = product->PriceReduced;
    Ean = product->Ean;
    Plu = product->Plu;
    HalfPriceNormal = product->HalfPriceNormal;
    HalfPriceReduced = product->HalfPriceReduced;
    VatNormal = product->VatNormal;
    VatTakeAway = product->VatTakeAway;
    OnTableClose = product->OnTableClose;
    _CategoryColor = product->_CategoryColor;
}

std::unique_ptr<TData> TDataProduct::Clone() const {
    return CloneAs(*this);
}

bool TDataProduct::Assign(const JsonValue& aJsonValue) {
    const bool read =
        json::ReadPairs(*this, aJsonValue,
                        [this](QStringView key, const JsonValue& value) { ReadPair(key, value); });
    Exists = read && ID != 0;
    return Exists;
}

void TDataProduct::ReadPair(QStringView aKey, const JsonValue& aValue) {
    if (json::KeyIs(aKey, u"product_id") || json::KeyIs(aKey, u"pi"))
        ID = json::Int(aValue);
    else if (json::KeyIs(aKey, u"category_id") || json::KeyIs(aKey, u"ci"))
        IDCategory = json::Int(aValue);
    else if (json::KeyIs(aKey, u"name") || json::KeyIs(aKey, u"n"))
        json::SetText(Name, aValue);
    else if (json::KeyIs(aKey, u"position"))
        Position = json::Int(aValue);
    else if (json::KeyIs(aKey, u"price_normal") || json::KeyIs(aKey, u"pn"))
        PriceIfWhole(aValue, PriceNormal);
    else if (json::KeyIs(aKey, u"price_reduced") || json::KeyIs(aKey, u"pd"))
        PriceIfWhole(aValue, PriceReduced);
    else if (json::KeyIs(aKey, u"category_color") || json::KeyIs(aKey, u"cc"))
        json::SetText(_CategoryColor, aValue);
    else if (json::KeyIs(aKey, u"vat") || json::KeyIs(aKey, u"v"))
        ReadVatTypes(aValue);
    else if (json::KeyIs(aKey, u"vn"))
        json::SetText(VatNormal, aValue);
    else if (json::KeyIs(aKey, u"vt"))
        json::SetText(VatTakeAway, aValue);
    else if (json::KeyIs(aKey, u"ean"))
        json::SetText(Ean, aValue);
    else if (json::KeyIs(aKey, u"plu"))
        json::SetText(Plu, aValue);
    else if (json::KeyIs(aKey, u"half"))
        ReadHalfPrices(aValue);
    else if (json::KeyIs(aKey, u"hpn"))
        json::FloatIfValid(aValue, HalfPriceNormal);
    else if (json::KeyIs(aKey, u"hpd"))
        json::FloatIfValid(aValue, HalfPriceReduced);
    else if (json::KeyIs(aKey, u"on_table_close")) {
        const JsonValue* autoPrint = Member(aValue, u"auto_print");
        OnTableClose = autoPrint && json::IsTrueLiteral(*autoPrint);
    } else if (json::KeyIs(aKey, u"tc_ap"))
        OnTableClose = json::IsTrueLiteral(aValue);
}

void TDataProduct::ReadVatTypes(const JsonValue& aValue) {
    VatNormal.clear();
    for (QStringView key : {u"normal", u"n"})
        if (const JsonValue* type = Member(aValue, key))
            json::SetText(VatNormal, *type);
    VatTakeAway.clear();
    for (QStringView key : {u"takeaway", u"t"})
        if (const JsonValue* type = Member(aValue, key))
            json::SetText(VatTakeAway, *type);
}

void TDataProduct::ReadHalfPrices(const JsonValue& aValue) {
    const JsonValue* enabled = Member(aValue, u"enabled");
    if (!enabled || !json::IsTrueLiteral(*enabled))
        return;
    HalfPriceNormal = 0;
    if (const JsonValue* price = Member(aValue, u"price_normal"))
        HalfPriceNormal = json::Float(*price);
    HalfPriceReduced = 0;
    if (const JsonValue* price = Member(aValue, u"price_reduced"))
        json::FloatIfValid(*price, HalfPriceReduced);
}

template <class Match> void TDataProduct::FindInCache(Match&& aMatch) {
    TProductsCache& cache = GetProductsCache();
    if (cache.IsEmpty())
        cache.Download(false);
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

void TDataProduct::GetDataFromCacheEAN(const QString& aEan) {
    FindInCache([&aEan](const TDataProduct& product) { return product.Ean.str() == aEan; });
}

void TDataProduct::GetDataFromCachePLU(const QString& aPlu) {
    FindInCache([&aPlu](const TDataProduct& product) { return product.Plu.str() == aPlu; });
}

QString TDataProduct::GetVatType(bool aIsTakeAway) const {
    if (ID == 0)
        return QStringLiteral("FULL");
    return aIsTakeAway ? VatTakeAway.str() : VatNormal.str();
}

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

Extended TDataProduct::GetPrice(bool aIsTakeAway, bool aIsHalf) const {
    if (ID == 0)
        return 1;
    if (GetVatType(aIsTakeAway) == u"REDUCED"_s)
        return aIsHalf ? HalfPriceReduced : PriceReduced;
    return aIsHalf ? HalfPriceNormal : PriceNormal;
}

QString TDataProduct::ValuesToString() const {
    const QChar plus = u'+';
    return QString::number(ID) + plus + QString::number(IDCategory) + plus + Name.str() + plus +
           QString::number(Position) + plus + Plu.str() + plus + Ean.str() + plus +
           FloatToSaveStr(PriceNormal) + plus + FloatToSaveStr(PriceReduced) + plus +
           FloatToSaveStr(HalfPriceNormal) + plus + FloatToSaveStr(HalfPriceReduced) + plus +
           VatNormal.str() + plus + VatTakeAway.str() + plus + BooleanToStrInt(OnTableClose) +
           plus + _CategoryColor.str();
}
