/*
 * Sends the whole menu to terminals: every category and every product that CatalogueStore returns.
 * Each row becomes a JSON object under the keys the terminal reads, collected into an Ok answer,
 * with no filtering or paging.
 */
#include "handlers/CatalogueHandlers.h"

#include "protocol/Answer.h"
#include "storage/CatalogueStore.h"

using namespace Qt::Literals::StringLiterals;
using answer::Decimal;
using answer::Integer;

namespace {

JsonValue categoryJson(const CategoryRow& c) {
    JsonValue o = JsonValue::object();
    o.add(u"category_id"_s, Integer(c.id));
    o.add(u"name"_s, c.name);
    o.add(u"color"_s, c.color);
    o.add(u"position"_s, Integer(c.position));
    o.add(u"description"_s, c.description);
    // Creation and update times are written through answer::Moment.
    o.add(u"date_create"_s, answer::Moment(c.createdAt));
    o.add(u"date_update"_s, answer::Moment(c.updatedAt));
    return o;
}

JsonValue productJson(const ProductRow& p) {
    JsonValue o = JsonValue::object();
    o.add(u"product_id"_s, Integer(p.id));
    o.add(u"category_id"_s, Integer(p.categoryId));
    o.add(u"name"_s, p.name);
    o.add(u"position"_s, Integer(p.position));
    // Whole crowns: the terminal takes only integer texts here.
    o.add(u"price_normal"_s, QString::number(p.priceNormal));
    // Like price_normal, written as a plain integer text rather than through Decimal.
    o.add(u"price_reduced"_s, QString::number(p.priceReduced));
    o.add(u"category_color"_s, p.categoryColor);
    JsonValue vat = JsonValue::object();
    vat.add(u"normal"_s, p.vatNormal);
    vat.add(u"takeaway"_s, p.vatTakeAway);
    o.add(u"vat"_s, std::move(vat));
    o.add(u"ean"_s, p.ean);
    o.add(u"plu"_s, p.plu);
    JsonValue half = JsonValue::object();
    half.add(u"enabled"_s, JsonValue::boolean(p.halfEnabled));
    // Half prices appear only when halfEnabled is set; otherwise half holds just enabled: false.
    if (p.halfEnabled) {
        half.add(u"price_normal"_s, Decimal(p.halfPriceNormal));
        half.add(u"price_reduced"_s, Decimal(p.halfPriceReduced));
    }
    o.add(u"half"_s, std::move(half));
    JsonValue print = JsonValue::object();
    // The product's onTableClose flag is sent as auto_print inside the on_table_close object.
    print.add(u"auto_print"_s, JsonValue::boolean(p.onTableClose));
    o.add(u"on_table_close"_s, std::move(print));
    return o;
}

} // namespace

// Categories keep the order the store returns them in.
JsonValue HandleCategoriesList(RequestContext& context) {
    JsonValue list = JsonValue::array();
    for (const CategoryRow& category : CatalogueStore(context.database()).categories())
        list.append(categoryJson(category));
    JsonValue result = answer::Ok();
    result.add(u"categories"_s, std::move(list));
    return result;
}

// Every product is sent, each carrying its own category id and colour.
JsonValue HandleProductsList(RequestContext& context) {
    JsonValue list = JsonValue::array();
    for (const ProductRow& product : CatalogueStore(context.database()).products())
        list.append(productJson(product));
    JsonValue result = answer::Ok();
    result.add(u"products"_s, std::move(list));
    return result;
}
