/*
 * Saves a made-up catalogue to the products cache: product N gets ID N, a numbered name, full VAT
 * and price 10 + N mod 90, so product 95 costs 15.
 */
#include "NumberedProducts.h"

#include "records/DataProduct.h"
#include "records/ProductsCache.h"

#include <memory>

void SaveNumberedProducts(int aCount) {
    TOwningList<TDataProduct> products;
    for (int id = 1; id <= aCount; ++id) {
        auto product = std::make_unique<TDataProduct>();
        product->ID = id;
        product->Exists = true;
        product->Name = QStringLiteral("Produkt %1").arg(id);
        product->PriceNormal = 10 + id % 90;
        product->VatNormal = QStringLiteral("FULL");
        products.push_back(std::move(product));
    }
    GetProductsCache().Save(products);
}
