/*
 * Loads a restaurant's JSON seed file into an empty database. SeedDatabase reads and parses the
 * file, then seed walks the document, checking each object through SeedObject and writing through
 * AccessStore, CatalogueStore and DeskStore inside one Transaction. Every check failure throws
 * SeedError naming the line, a dotted path such as restaurant.rooms[0], and the problem. Any
 * SeedError or StorageError from the walk is rethrown with the file path in front, before commit
 * is reached. ImportRestaurantFile refuses a database that already holds a restaurant row, which
 * is exactly what IsSeeded tests.
 */
#include "storage/Seeder.h"

#include "core/Version.h"
#include "data/JsonValue.h"
#include "model/StoredText.h"
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"
#include "storage/Database.h"
#include "storage/DeskStore.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The values accepted for a product's vat and vat_takeaway; they are the same five names
// readRestaurant reads from the vat object.
const QStringList kVatTypes = {u"FULL"_s, u"REDUCED"_s, u"REDUCED2"_s, u"REDUCED3"_s, u"NONE"_s};

// The file being read, for the line of a problem.
struct SeedText {
    // Both references point at the content and root that live in SeedDatabase for the whole of
    // seed, so a SeedText must not outlive that call.
    const QString& text;
    const JsonValue& document;

    // The line where the characters stand; 0 when unknown.
    int lineOf(const void* aCharacters) const {
        const std::optional<qsizetype> offset = JsonValue::offsetIn(document, aCharacters);
        return offset ? int(QStringView(text).left(*offset).count(u'\n')) + 1 : 0;
    }
};

// Reads one object of the seed file; every problem names its place: the line, the object
// and the key.
class SeedObject {
public:
    // A value that is not an object fails at once, and the message names its path, e.g.
    // "users[2]".
    SeedObject(const JsonValue& value, QString where, const SeedText& text)
        : fValue(value), fWhere(std::move(where)), fText(text) {
        if (!value.isObject())
            fail(u"není objekt"_s);
    }

    // At the key's value when it has one, else at the object.
    [[noreturn]] void fail(const QString& problem, QStringView key = {}) const {
        // The line comes from the key's value when the key is given and present. Otherwise it
        // falls back to the first member's key, so the object's own first line is used. An empty
        // object or a non-object gets no line, and the message then starts with the path alone.
        const JsonValue* at = key.isEmpty() ? nullptr : fValue.find(key);
        int line = at ? fText.lineOf(at->characters()) : 0;
        if (line == 0 && fValue.isObject() && !fValue.members().empty())
            line = fText.lineOf(fValue.members().front().key.data());
        throw SeedError((line > 0 ? u"řádek "_s + QString::number(line) + u", "_s : QString()) +
                        (fWhere.isEmpty() ? u"soubor"_s : fWhere) + u": "_s + problem);
    }
    bool has(QStringView key) const { return fValue.contains(key); }

    const JsonValue& value(QStringView key) const {
        const JsonValue* found = fValue.find(key);
        if (!found)
            fail(u"chybí \""_s + key + u'"');
        return *found;
    }
    // Refuses non-strings and any text that CodePageProblem reports, and names the key's line in
    // the message.
    QString text(QStringView key) const {
        const JsonValue& v = value(key);
        if (!v.isString())
            fail(u"\""_s + key + u"\" není text"_s, key);
        // Terminals would show such a character as "?".
        if (const QString problem = CodePageProblem(v.text()); !problem.isEmpty())
            fail(u"\""_s + key + u"\" "_s + problem, key);
        return v.text();
    }
    // The fallback is used only when the key is absent. A present value of the wrong type still
    // fails, and the fallback itself is not checked.
    QString text(QStringView key, const QString& fallback) const {
        return has(key) ? text(key) : fallback;
    }
    double number(QStringView key) const {
        const JsonValue& v = value(key);
        bool ok = false;
        // The number is parsed from the value's JSON text, but isNumber is still required, so "12"
        // written as a string fails. isfinite refuses values that do not turn into a finite
        // double.
        const double result = v.text().toDouble(&ok);
        if (!v.isNumber() || !ok || !std::isfinite(result))
            fail(u"\""_s + key + u"\" není číslo"_s, key);
        return result;
    }
    double number(QStringView key, double fallback) const {
        return has(key) ? number(key) : fallback;
    }
    int integer(QStringView key) const {
        const double result = number(key);
        // 3.0 is accepted as 3, while 3.5 is refused. The 2e9 bound stays below the int maximum of
        // 2147483647, so the cast cannot overflow.
        if (result != std::floor(result) || std::fabs(result) > 2e9)
            fail(u"\""_s + key + u"\" není celé číslo"_s, key);
        return static_cast<int>(result);
    }
    int integer(QStringView key, int fallback) const { return has(key) ? integer(key) : fallback; }
    // Only JSON true or false is accepted; 1 or "true" fails rather than being read as true.
    bool flag(QStringView key, bool fallback) const {
        if (!has(key))
            return fallback;
        const JsonValue& v = value(key);
        if (v.kind() != JsonValue::Kind::True && v.kind() != JsonValue::Kind::False)
            fail(u"\""_s + key + u"\" není true ani false"_s, key);
        return v.isTrue();
    }
    const JsonValue& array(QStringView key) const {
        const JsonValue& v = value(key);
        if (!v.isArray())
            fail(u"\""_s + key + u"\" není pole"_s, key);
        return v;
    }
    // The child's path extends the parent's, so the vat object of restaurant reports as
    // "restaurant.vat".
    SeedObject object(QStringView key) const { return SeedObject(value(key), path(key), fText); }
    // The place of a member: "restaurant.rooms[0]".
    QString path(QStringView member) const {
        // The top object has an empty path, so its members are named bare, e.g. "users" rather
        // than ".users".
        return fWhere.isEmpty() ? member.toString() : fWhere + u'.' + member;
    }
    const QString& where() const { return fWhere; }
    const SeedText& text() const { return fText; }

private:
    const JsonValue& fValue;
    QString fWhere;
    const SeedText& fText;
};

// Elements are named with an index counted from 0, e.g. "products[3]". Each read call gets a
// temporary SeedObject that refers to the list element and the parent's SeedText.
template <typename Read> void forEach(const SeedObject& parent, QStringView key, Read read) {
    const JsonValue& list = parent.array(key);
    for (size_t i = 0; i < list.elements().size(); ++i)
        read(SeedObject(list.elements()[i],
                        parent.path(QString(key + u'[' + QString::number(i) + u']')),
                        parent.text()));
}

// The terminal rebuilds the room map by replacing apostrophes and dropping backslashes, so
// names in the map must do without them and without double quotes.
QString mapName(const SeedObject& o) {
    // The name also goes through text(), so it is a string that has passed the code-page check.
    const QString name = o.text(u"name");
    if (name.isEmpty() || name.contains(u'\'') || name.contains(u'"') || name.contains(u'\\'))
        o.fail(u"název v plánku nesmí být prázdný ani obsahovat ' \" \\"_s);
    return name;
}

QString roomsJson(const SeedObject& restaurant) {
    // Builds an array of rooms, each with a name and its desks, where every desk has integer top,
    // left, width and height. The array is stored as JSON text in the restaurant's rooms column.
    JsonValue rooms = JsonValue::array();
    forEach(restaurant, u"rooms", [&](const SeedObject& room) {
        JsonValue r = JsonValue::object();
        r.add(u"name"_s, mapName(room));
        JsonValue desks = JsonValue::array();
        forEach(room, u"desks", [&](const SeedObject& desk) {
            JsonValue d = JsonValue::object();
            d.add(u"name"_s, mapName(desk));
            for (const QString& key : {u"top"_s, u"left"_s, u"width"_s, u"height"_s})
                d.add(key, JsonValue::number(QString::number(desk.integer(key))));
            desks.append(std::move(d));
        });
        r.add(u"desks"_s, std::move(desks));
        rooms.append(std::move(r));
    });
    return rooms.toJson();
}

RestaurantRow readRestaurant(const SeedObject& o) {
    RestaurantRow r;
    r.hash = o.text(u"restaurant_hash");
    r.name = o.text(u"name");
    r.city = o.text(u"city");
    r.street = o.text(u"street");
    r.phone = o.text(u"phone");
    r.www = o.text(u"www");
    r.zip = o.text(u"zip");
    r.defaultCurrencyId = o.integer(u"default_currency_id");
    const SeedObject vat = o.object(u"vat");
    r.vatFull = vat.number(u"FULL");
    r.vatReduced = vat.number(u"REDUCED");
    r.vatReduced2 = vat.number(u"REDUCED2");
    r.vatReduced3 = vat.number(u"REDUCED3");
    r.vatNone = vat.number(u"NONE");
    const SeedObject invoices = o.object(u"invoices");
    r.invoicesName = invoices.text(u"name");
    r.invoicesIco = invoices.text(u"ico");
    r.invoicesDic = invoices.text(u"dic");
    r.invoicesIsPayer = invoices.flag(u"is_vat_payer", false);
    // Announced from the server's own version (or --bar-version) when it starts.
    r.versionBar = r.versionServer = GetVersion();
    r.rooms = roomsJson(o);
    return r;
}

QString color(const SeedObject& o) {
    // One leading '#' is dropped, exactly six hex digits are required, and the result is stored in
    // upper case. "#ff8800" becomes "FF8800", while "fff" fails.
    QString text = o.text(u"color");
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{6}$"_s);
    if (!hex.match(text).hasMatch())
        o.fail(u"\"color\": barva není ve tvaru RRGGBB"_s, u"color");
    return text.toUpper();
}

QString vatType(const SeedObject& o, QStringView key, const QString& fallback) {
    // An absent key takes the fallback, which is checked against kVatTypes like a value from the
    // file.
    const QString type = o.text(key, fallback);
    if (!kVatTypes.contains(type))
        o.fail(u"\""_s + key + u"\": neznámý druh DPH "_s + type, key);
    return type;
}

// An absent key returns the fallback. Fractions fail in integer, and negative numbers fail here; 0
// is allowed.
int wholePrice(const SeedObject& o, QStringView key, int fallback) {
    if (!o.has(key))
        return fallback;
    const int price = o.integer(key);
    if (price < 0)
        o.fail(u"\""_s + key + u"\": záporná cena"_s, key);
    return price;
}

// Empty when the file leaves it to the products. The name is a part of the display's address.
QString station(const SeedObject& o) {
    // An absent key gives an empty name and skips the pattern, while a present empty string fails
    // it, since the pattern needs 1 to 32 characters.
    const QString name = o.text(u"station", QString());
    static const QRegularExpression valid(u"^[a-z0-9-]{1,32}$"_s);
    if (o.has(u"station") && !valid.match(name).hasMatch())
        o.fail(u"\"station\": stanoviště smí mít jen malá písmena bez diakritiky, číslice a "
               u"pomlčky (nejvýše 32)"_s,
               u"station");
    return name;
}

// Where the category's tickets printed before the displays: the kitchen when any of its
// products went to the kitchen printer.
QString defaultStation(int categoryId, const std::vector<ProductRow>& products) {
    // The first matching product decides, so one kitchen product is enough to make the category
    // kitchen.
    for (const ProductRow& product : products)
        if (product.categoryId == categoryId && product.onTableClose)
            return u"kitchen"_s;
    return u"bar"_s;
}

ProductRow readProduct(const SeedObject& o) {
    ProductRow p;
    p.id = o.integer(u"id");
    p.categoryId = o.integer(u"category_id");
    p.name = o.text(u"name");
    // When position is absent it defaults to the product's id.
    p.position = o.integer(u"position", p.id);
    // price has to be present. It is read before the presence check so that a present but invalid
    // price reports its own problem.
    p.priceNormal = wholePrice(o, u"price", 0);
    if (!o.has(u"price"))
        o.fail(u"chybí \"price\""_s);
    // The defaults chain off the normal values. For example, a product with only price 120 gets a
    // reduced price of 120, vat FULL and vat_takeaway FULL.
    p.priceReduced = wholePrice(o, u"price_reduced", p.priceNormal);
    p.vatNormal = vatType(o, u"vat", u"FULL"_s);
    p.vatTakeAway = vatType(o, u"vat_takeaway", p.vatNormal);
    if (o.has(u"half")) {
        const SeedObject half = o.object(u"half");
        p.halfEnabled = true;
        p.halfPriceNormal = half.number(u"price");
        // The half's reduced price defaults to the half's normal price.
        p.halfPriceReduced = half.number(u"price_reduced", half.number(u"price"));
    }
    p.onTableClose = o.flag(u"kitchen", false);
    p.ean = o.text(u"ean", QString());
    p.plu = o.text(u"plu", QString());
    return p;
}

StockItemRow readStockItem(const SeedObject& o) {
    StockItemRow s;
    s.id = o.integer(u"id");
    s.categoryId = o.integer(u"category_id");
    s.name = o.text(u"name");
    s.unit = o.text(u"unit");
    s.realQuantity = o.number(u"real_quantity", 0);
    s.tolerancy = o.integer(u"tolerancy", 0);
    if (o.has(u"weighing")) {
        const SeedObject weighing = o.object(u"weighing");
        s.takingRecalc = true;
        s.packVolume = weighing.integer(u"pack_volume");
        s.emptyPack = weighing.integer(u"empty_pack");
        s.fullPack = weighing.integer(u"full_pack");
        // For example, full_pack 500 with empty_pack 500 is refused, because full must be strictly
        // heavier.
        if (s.fullPack <= s.emptyPack)
            weighing.fail(u"plné balení musí vážit víc než prázdné"_s);
    }
    return s;
}

// The object's "id", refused when not positive or when another object of its list has it.
int uniqueId(const SeedObject& o, std::set<int>& ids) {
    const int id = o.integer(u"id");
    // insert reports false on a duplicate, so a list with ids 1, 2, 2 fails on its third object.
    if (id <= 0 || !ids.insert(id).second)
        o.fail(u"\"id\": id musí být kladné a v seznamu jedinečné"_s, u"id");
    return id;
}

// The value of the key, refused unless it is the id of an object of the list it points to.
int knownId(const SeedObject& o, QStringView key, const std::set<int>& ids) {
    const int id = o.integer(key);
    // The set holds only ids read earlier from the file, so the list pointed to has to come before
    // the objects that point into it.
    if (!ids.contains(id))
        o.fail(u"\""_s + key + u"\": kategorie "_s + QString::number(id) + u" neexistuje"_s, key);
    return id;
}

void readUser(AccessStore& access, const SeedObject& o, std::set<int>& ids) {
    // uniqueId records the id, and the id is read again for addUser.
    uniqueId(o, ids);
    const QString code = o.text(u"code");
    static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
    // The code must be 1 to 9 digits and is passed on as text, so leading zeros such as "0042" are
    // kept.
    if (!digits.match(code).hasMatch())
        o.fail(u"\"code\": kód musí být číslo"_s, u"code");
    access.addUser(o.integer(u"id"), o.text(u"name"), o.flag(u"is_manager", false), code,
                   o.text(u"chip", QString()));
}

// Runs in this order: api clients, restaurant, users, categories, products, stock and the start-up
// desk. Categories are only collected at first, because an empty station is filled from products
// that are read later.
void seed(Database& db, const JsonValue& root, const SeedText& text, TDateTime now) {
    const SeedObject top(root, QString(), text);
    AccessStore access(db);
    CatalogueStore catalogue(db);

    // A restaurant's own file has none: its terminals use the server's API login and key.
    if (top.has(u"api_clients"))
        forEach(top, u"api_clients", [&](const SeedObject& o) {
            const QString login = o.text(u"login"), key = o.text(u"key");
            if (login.isEmpty() || key.isEmpty())
                o.fail(u"login i klíč musí být vyplněny"_s);
            access.saveClient(login, key);
        });
    catalogue.saveRestaurant(readRestaurant(top.object(u"restaurant")));
    std::set<int> userIds;
    forEach(top, u"users", [&](const SeedObject& o) { readUser(access, o, userIds); });
    std::set<int> categoryIds, productIds;
    std::vector<CategoryRow> categories;
    forEach(top, u"categories", [&](const SeedObject& o) {
        categories.push_back({uniqueId(o, categoryIds), o.text(u"name"), color(o),
                              o.integer(u"position"), o.text(u"description", QString()), now, now,
                              station(o)});
    });
    std::vector<ProductRow> products;
    forEach(top, u"products", [&](const SeedObject& o) {
        uniqueId(o, productIds);
        knownId(o, u"category_id", categoryIds);
        products.push_back(readProduct(o));
    });
    // Categories are written before products, so each product's category_id already exists in the
    // table it references.
    for (CategoryRow& category : categories) {
        if (category.station.isEmpty())
            category.station = defaultStation(category.id, products);
        catalogue.addCategory(category);
    }
    for (const ProductRow& product : products)
        catalogue.addProduct(product);
    // The stock object is required, even though its lists may be empty.
    const SeedObject stock = top.object(u"stock");
    std::set<int> stockCategoryIds, stockItemIds;
    forEach(stock, u"categories", [&](const SeedObject& o) {
        catalogue.addStockCategory({uniqueId(o, stockCategoryIds), o.text(u"name")});
    });
    forEach(stock, u"items", [&](const SeedObject& o) {
        uniqueId(o, stockItemIds);
        knownId(o, u"category_id", stockCategoryIds);
        catalogue.addStockItem(readStockItem(o));
    });

    // The start-up desk comes first, so it has id 1, the id of the map's "Bar" key.
    DeskRow startup;
    startup.name = top.text(u"startup_desk", u"Bar"_s);
    startup.type = u"bar"_s;
    startup.startup = true;
    startup.createdAt = now;
    startup.updatedAt = now;
    DeskStore(db).insertDesk(startup);
}

} // namespace

bool IsSeeded(Database& aDatabase) {
    // The database counts as seeded once a restaurant row exists.
    return CatalogueStore(aDatabase).restaurant().has_value();
}

QString ImportRestaurantFile(Database& aDatabase, const QString& path, TDateTime now) {
    // The message names the restaurant already present.
    if (IsSeeded(aDatabase))
        throw SeedError(u"Databáze už restauraci "_s +
                        CatalogueStore(aDatabase).restaurant()->name +
                        u" obsahuje: nahrává se jen do nové databáze"_s);
    SeedDatabase(aDatabase, path, now);
    return CatalogueStore(aDatabase).restaurant()->name;
}

void SeedDatabase(Database& aDatabase, const QString& seedPath, TDateTime now) {
    QFile file(seedPath);
    if (!file.open(QIODevice::ReadOnly))
        throw SeedError(u"Seed "_s + seedPath + u" nelze číst: "_s + file.errorString());
    QString error;
    // The file is read as UTF-8, and the offsets that SeedText works with are offsets into this
    // QString.
    const QString content = QString::fromUtf8(file.readAll());
    const std::optional<JsonValue> root = JsonValue::parse(content, &error);
    if (!root) {
        static const QRegularExpression offset(u"offset (\\d+)"_s);
        const QRegularExpressionMatch at = offset.match(error);
        const QString line =
            at.hasMatch()
                ? u", řádek "_s +
                      QString::number(content.left(at.captured(1).toInt()).count(u'\n') + 1)
                : QString();
        throw SeedError(u"Seed "_s + seedPath + u" není JSON"_s + line + u": "_s + error);
    }
    // commit is called only after seed returns. The rethrows below leave the function before it,
    // so a failed file ends without calling commit.
    Transaction transaction(aDatabase);
    try {
        seed(aDatabase, *root, SeedText{content, *root}, now);
    } catch (const SeedError& e) {
        // The message is taken back from what() as UTF-8 and gets the file path in front.
        throw SeedError(u"Seed "_s + seedPath + u": "_s + QString::fromUtf8(e.what()));
    } catch (const StorageError& e) {
        // Duplicate ids and unknown categories end up here, through the table constraints.
        throw SeedError(u"Seed "_s + seedPath + u": "_s + QString::fromUtf8(e.what()));
    }
    transaction.commit();
}
