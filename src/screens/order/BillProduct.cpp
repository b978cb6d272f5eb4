/*
 * Looks up a bill line's product in the cache, answering product 0 as the found ad-hoc product
 * without a lookup.
 */
#include "screens/order/BillProduct.h"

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
