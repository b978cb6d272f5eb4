/*
 * Builds JSON text for items, discounts and a desk closing in the form the terminal sends, with
 * every value written as a quoted string, numbers included. Arguments are inserted as given,
 * without any escaping.
 */
#include "TerminalJson.h"

using namespace Qt::Literals::StringLiterals;

QString ItemJson(int id, int productId, const QString& name, const QString& price,
                 const QString& count, const QString& discountType, const QString& discount,
                 const QString& note) {
    // The two integer arg calls fill %1 and %2. The multi-argument arg then fills the lowest
    // remaining markers, %3 to %8, in order.
    return uR"({"id":"%1","desk_id":"0","order_id":"0","product_id":"%2","id_group":"0",)"
           uR"("id_sub_group":"0","name":"%3","price":"%4","vat":"21","vat_type":"FULL",)"
           uR"("count":"%5","closed_count":"0","in_stocks":"0","is_takeaway":"0","is_half":"0",)"
           uR"("discount_type":"%6","discount":"%7","real_discount":"0","discount_crated_by":"1",)"
           uR"("updated_at":"1899-12-30 00:00:00","_category_color":"","note":"%8"})"_s.arg(id)
               .arg(productId)
               .arg(name, price, count, discountType, discount, note);
}

QString DiscountJson(int id, const QString& discountType, const QString& discount) {
    return uR"({"id":"%1","desk_id":"0","order_id":"0","product_id":"0","product_count":"1",)"
           uR"("discount_type":"%2","discount":"%3","real_discount":"0","created_by":"1",)"
           uR"("updated_at":"2024-05-01 12:00:00"})"_s.arg(id)
               .arg(discountType, discount);
}

// Returns the members of a CloseDesk request without braces, so they can be appended to the fixed
// header members of a request.
QString CloseDeskPairs(const QString& deskId, const QString& items, const QString& discounts,
                       const QString& note) {
    return u"\"id\":\""_s + deskId + u"\",\"items\":["_s + items + u"],\"discounts\":["_s +
           discounts + u"],\"note\":\""_s + note + u"\",\"user_id\":\"1\""_s;
}
