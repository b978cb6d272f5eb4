/*
 * Looks up a bill line's product in the catalogue cache, answering product 0 without a look-up,
 * and sets a line's VAT, VAT type and price from the product found.
 */
#include "orders/bill/BillProduct.h"

bool FindBillProduct(int aProductID, TDataProduct& aProduct) {
    aProduct.ClearData();
    if (aProductID == 0) {
        aProduct.Name = QStringLiteral("Ostatní");
        aProduct.Exists = true;
        return true;
    }
    aProduct.GetDataFromCache(aProductID);
    return aProduct.Exists;
}

void PriceLine(TBaseDataOrderItem& aLine, bool aIsTakeAway) {
    // Set before the look-up, so the line's take-away flag follows the call even when the product
    // is not found.
    aLine.IsTakeAway = aIsTakeAway;
    TDataProduct product;
    if (!FindBillProduct(aLine.GetProductID(), product))
        return;
    aLine.Vat = product.GetVat(aIsTakeAway);
    aLine.VatType = product.GetVatType(aIsTakeAway);
    aLine.Price = product.GetPrice(aIsTakeAway, aLine.IsHalf);
}
