#include "records/DataStockProduct.h"

#include "data/JsonRead.h"
#include "records/ReadErrorReport.h"

#include <cstdint>

using namespace Qt::StringLiterals;

TDataStockProduct::TDataStockProduct() {
    ClearData();
}

void TDataStockProduct::ClearData() {
    TData::ClearData();
    Name.clear();
    Units.clear();
    Category.clear();
    CategoryID = 0;
    TakingRecalcEnabled = false;
    TakingPackVolume = 0;
    TakingEmptyPackWeight = 0;
    TakingFullPackWeight = 0;
    RealQuantity = 0;
    Tolerancy = 0;
}

void TDataStockProduct::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* product = dynamic_cast<const TDataStockProduct*>(aData);
    if (!product)
        return;
    Name = product->Name;
    Units = product->Units;
    Category = product->Category;
    CategoryID = product->CategoryID;
    TakingRecalcEnabled = product->TakingRecalcEnabled;
    TakingPackVolume = product->TakingPackVolume;
    TakingEmptyPackWeight = product->TakingEmptyPackWeight;
    TakingFullPackWeight = product->TakingFullPackWeight;
    RealQuantity = product->RealQuantity;
    Tolerancy = product->Tolerancy;
}

std::unique_ptr<TData> TDataStockProduct::Clone() const {
    return CloneAs(*this);
}

bool TDataStockProduct::Assign(const JsonValue& aJsonValue) {
    const bool read = json::ReadPairs(
        *this, aJsonValue,
        [this](QStringView key, const JsonValue& value) {
            if (key == u"id"_s)
                ID = json::Int(value);
            else if (key == u"name"_s)
                Name = value.text();
            else if (key == u"unit"_s)
                Units = value.text();
            else if (key == u"category"_s)
                Category = value.text();
            else if (key == u"category_id"_s)
                json::IntIfValid(value, CategoryID);
            else if (key == u"taking_recalc"_s)
                TakingRecalcEnabled = json::Int(value) == 1;
            else if (key == u"taking_pack_volume"_s)
                TakingPackVolume = json::Int(value);
            else if (key == u"taking_empty_pack"_s)
                TakingEmptyPackWeight = json::Int(value);
            else if (key == u"taking_full_pack"_s)
                TakingFullPackWeight = json::Int(value);
            else if (key == u"real_quantity"_s)
                RealQuantity = json::Float(value);
            else if (key == u"tolerancy"_s)
                Tolerancy = json::Int(value);
        },
        [&aJsonValue](const std::exception& error) {
            ReportReadError(error, QString(), aJsonValue);
        });
    Exists = read;
    return read;
}

Extended TDataStockProduct::GetEffectiveValue(Extended aWeight) const {
    const int64_t range = int64_t{TakingFullPackWeight} - TakingEmptyPackWeight;
    if (!TakingRecalcEnabled || range == 0)
        return aWeight;
    const auto grams = static_cast<int64_t>(RoundToEven(aWeight * 1000)) - TakingEmptyPackWeight;
    const Extended units = RoundToEven(static_cast<Extended>(grams) / range * TakingPackVolume);
    return units / 1000;
}
