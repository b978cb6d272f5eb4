#include "storage/Schema.h"

#include "storage/Database.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each statement runs in this order, and every index comes after its table. Because of IF NOT
// EXISTS, an existing table is left exactly as it is. A column added to one of these definitions
// therefore reaches old databases only through a guarded ALTER in CreateSchema, as items.note,
// categories.station and desks.revision do. CHECK (id = 1) limits restaurant and server_identity
// to a single row each. The partial unique index allows many closed desks with one name but only
// one open desk per name.
const char16_t* const kStatements[] = {
    uR"(CREATE TABLE IF NOT EXISTS restaurant (
        id INTEGER PRIMARY KEY CHECK (id = 1),
        hash TEXT NOT NULL, name TEXT NOT NULL, city TEXT NOT NULL, street TEXT NOT NULL,
        phone TEXT NOT NULL, www TEXT NOT NULL, zip TEXT NOT NULL,
        default_currency_id INTEGER NOT NULL,
        vat_full REAL NOT NULL, vat_reduced REAL NOT NULL, vat_reduced2 REAL NOT NULL,
        vat_reduced3 REAL NOT NULL, vat_none REAL NOT NULL,
        invoices_name TEXT NOT NULL, invoices_ico TEXT NOT NULL, invoices_dic TEXT NOT NULL,
        invoices_is_payer INTEGER NOT NULL,
        version_bar TEXT NOT NULL, version_server TEXT NOT NULL,
        rooms TEXT NOT NULL))",
    // Made once with the database: the terminals tell this restaurant's server from another.
    uR"(CREATE TABLE IF NOT EXISTS server_identity (
        id INTEGER PRIMARY KEY CHECK (id = 1), server_id TEXT NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS api_clients (
        login TEXT PRIMARY KEY, key_hash TEXT NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS devices (
        device_id TEXT PRIMARY KEY,
        api_login TEXT NOT NULL REFERENCES api_clients(login) ON DELETE CASCADE,
        application_type TEXT NOT NULL, app_ver TEXT NOT NULL, registered_at REAL NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY, name TEXT NOT NULL, is_manager INTEGER NOT NULL,
        code_hash TEXT NOT NULL, chip_hash TEXT NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS categories (
        id INTEGER PRIMARY KEY, name TEXT NOT NULL, color TEXT NOT NULL,
        position INTEGER NOT NULL, description TEXT NOT NULL,
        created_at REAL NOT NULL, updated_at REAL NOT NULL,
        station TEXT NOT NULL DEFAULT 'kitchen'))",
    uR"(CREATE TABLE IF NOT EXISTS products (
        id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL REFERENCES categories(id),
        name TEXT NOT NULL, position INTEGER NOT NULL,
        price_normal INTEGER NOT NULL, price_reduced INTEGER NOT NULL,
        half_enabled INTEGER NOT NULL, half_price_normal REAL NOT NULL,
        half_price_reduced REAL NOT NULL,
        vat_normal TEXT NOT NULL, vat_takeaway TEXT NOT NULL,
        ean TEXT NOT NULL, plu TEXT NOT NULL, on_table_close INTEGER NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS stock_categories (id INTEGER PRIMARY KEY, name TEXT NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS stock_items (
        id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL REFERENCES stock_categories(id),
        name TEXT NOT NULL, unit TEXT NOT NULL, taking_recalc INTEGER NOT NULL,
        pack_volume INTEGER NOT NULL, empty_pack INTEGER NOT NULL, full_pack INTEGER NOT NULL,
        real_quantity REAL NOT NULL, tolerancy INTEGER NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS stock_counts (
        id INTEGER PRIMARY KEY, stock_item_id INTEGER NOT NULL REFERENCES stock_items(id),
        user_id INTEGER NOT NULL, value REAL NOT NULL, device_id TEXT NOT NULL,
        created_at REAL NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS desks (
        id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT NOT NULL, type TEXT NOT NULL,
        startup INTEGER NOT NULL, order_id INTEGER NOT NULL, created_by INTEGER NOT NULL,
        created_at REAL NOT NULL, updated_at REAL NOT NULL, closed_at REAL,
        revision INTEGER NOT NULL DEFAULT 0))",
    // One open desk per name; a closed one may share it.
    uR"(CREATE UNIQUE INDEX IF NOT EXISTS desks_open_name ON desks(name)
        WHERE closed_at IS NULL)",
    uR"(CREATE TABLE IF NOT EXISTS orders (
        id INTEGER PRIMARY KEY, number INTEGER NOT NULL,
        desk_id INTEGER NOT NULL REFERENCES desks(id), desk_name TEXT NOT NULL,
        desk_created_by INTEGER NOT NULL, type TEXT NOT NULL, payment_method TEXT NOT NULL,
        note TEXT NOT NULL, created_by INTEGER NOT NULL, user_name TEXT NOT NULL,
        datetime_local REAL NOT NULL, created_at REAL NOT NULL, updated_at REAL NOT NULL,
        total REAL NOT NULL, discount_type TEXT NOT NULL, discount REAL NOT NULL,
        real_discount REAL NOT NULL, storno_type TEXT NOT NULL, storno_id INTEGER NOT NULL,
        closure_id INTEGER NOT NULL, closed_at REAL))",
    // Every order has at least one: a payment split between methods has one per method.
    uR"(CREATE TABLE IF NOT EXISTS order_payments (
        id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
        method TEXT NOT NULL, amount REAL NOT NULL))",
    uR"(CREATE INDEX IF NOT EXISTS order_payments_order ON order_payments(order_id))",
    // Items and discounts on a desk have order_id 0; paying moves them into the order.
    uR"(CREATE TABLE IF NOT EXISTS items (
        id INTEGER PRIMARY KEY, desk_id INTEGER NOT NULL REFERENCES desks(id),
        order_id INTEGER NOT NULL, product_id INTEGER NOT NULL, id_group INTEGER NOT NULL,
        id_sub_group INTEGER NOT NULL, name TEXT NOT NULL, price REAL NOT NULL,
        vat REAL NOT NULL, vat_type TEXT NOT NULL, count REAL NOT NULL,
        closed_count REAL NOT NULL, in_stocks REAL NOT NULL, is_takeaway INTEGER NOT NULL,
        is_half INTEGER NOT NULL, discount_type TEXT NOT NULL, discount REAL NOT NULL,
        real_discount REAL NOT NULL, discount_created_by INTEGER NOT NULL,
        category_color TEXT NOT NULL, updated_at REAL NOT NULL, note TEXT NOT NULL DEFAULT ''))",
    uR"(CREATE INDEX IF NOT EXISTS items_desk ON items(desk_id, order_id))",
    uR"(CREATE INDEX IF NOT EXISTS items_order ON items(order_id))",
    uR"(CREATE TABLE IF NOT EXISTS discounts (
        id INTEGER PRIMARY KEY, desk_id INTEGER NOT NULL REFERENCES desks(id),
        order_id INTEGER NOT NULL, product_id INTEGER NOT NULL, product_count REAL NOT NULL,
        discount_type TEXT NOT NULL, discount REAL NOT NULL, real_discount REAL NOT NULL,
        created_by INTEGER NOT NULL, updated_at REAL NOT NULL))",
    uR"(CREATE INDEX IF NOT EXISTS discounts_desk ON discounts(desk_id, order_id))",
    uR"(CREATE TABLE IF NOT EXISTS storno (
        id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, product_id INTEGER NOT NULL,
        closure_id INTEGER NOT NULL, desk_id INTEGER NOT NULL, item_id INTEGER NOT NULL,
        name TEXT NOT NULL, count REAL NOT NULL, price REAL NOT NULL,
        to_warehouse INTEGER NOT NULL, created_at REAL NOT NULL, closed_at REAL))",
    uR"(CREATE TABLE IF NOT EXISTS removed_lines (
        id INTEGER PRIMARY KEY, desk_id INTEGER NOT NULL, item_id INTEGER NOT NULL,
        product_id INTEGER NOT NULL, name TEXT NOT NULL, count REAL NOT NULL,
        price REAL NOT NULL, user_id INTEGER NOT NULL, device_id TEXT NOT NULL,
        closure_id INTEGER NOT NULL, created_at REAL NOT NULL, closed_at REAL))",
    uR"(CREATE TABLE IF NOT EXISTS closures (
        id INTEGER PRIMARY KEY, created_by INTEGER NOT NULL, created_at REAL NOT NULL,
        orders_count INTEGER NOT NULL, sum_complete REAL NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS kitchen_tickets (
        id INTEGER PRIMARY KEY, desk_name TEXT NOT NULL, device_id TEXT NOT NULL,
        created_at REAL NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS kitchen_ticket_items (
        id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL REFERENCES kitchen_tickets(id),
        parent_id INTEGER REFERENCES kitchen_ticket_items(id), item_type INTEGER NOT NULL,
        orig_id TEXT NOT NULL, name TEXT NOT NULL, count REAL NOT NULL,
        is_addon INTEGER NOT NULL, id_group INTEGER NOT NULL))",
    uR"(CREATE TABLE IF NOT EXISTS display_tickets (
        id INTEGER PRIMARY KEY, station TEXT NOT NULL, number INTEGER NOT NULL,
        desk_name TEXT NOT NULL, waiter TEXT NOT NULL, device_id TEXT NOT NULL,
        sent_at REAL NOT NULL, bumped_at REAL, recalls INTEGER NOT NULL))",
    uR"(CREATE INDEX IF NOT EXISTS display_tickets_station ON display_tickets(station, bumped_at))",
    uR"(CREATE TABLE IF NOT EXISTS display_items (
        id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL REFERENCES display_tickets(id),
        position INTEGER NOT NULL, course INTEGER NOT NULL, product_id INTEGER NOT NULL,
        name TEXT NOT NULL, note TEXT NOT NULL, half INTEGER NOT NULL, addon INTEGER NOT NULL,
        count REAL NOT NULL, cancelled REAL NOT NULL, cancel_seen INTEGER NOT NULL,
        bumped_at REAL))",
    uR"(CREATE INDEX IF NOT EXISTS display_items_ticket ON display_items(ticket_id))",
    // What each station's displays were sent, numbered per station, so that a display that
    // comes back gets exactly what it missed.
    uR"(CREATE TABLE IF NOT EXISTS display_events (
        station TEXT NOT NULL, seq INTEGER NOT NULL, body TEXT NOT NULL,
        created_at REAL NOT NULL, PRIMARY KEY (station, seq)))",
    uR"(CREATE TABLE IF NOT EXISTS timeline (
        id INTEGER PRIMARY KEY, device_id TEXT NOT NULL, user_id INTEGER NOT NULL,
        action TEXT NOT NULL, created TEXT NOT NULL, received_at REAL NOT NULL))",
};

bool hasColumn(const Database& aDatabase, const QString& table, const QString& column) {
    SqlQuery q(aDatabase, u"SELECT name FROM pragma_table_info(?)"_s);
    q.bind(table).exec();
    while (q.next())
        if (q.text(0) == column)
            return true;
    return false;
}

} // namespace

// The steps run in a fixed order: all tables first, then the identity, then the upgrades, which
// need those tables. The payments backfill in the middle runs on every start but only adds a row
// for an order that has none, using the order's payment_method and total. For example, order 7
// with a total of 250 by card and no payment row gets (7, card, 250), while an order already split
// between methods keeps its rows.
void CreateSchema(Database& aDatabase) {
    // Each UTF-16 literal is turned into a QString and executed as its own statement.
    for (const char16_t* statement : kStatements)
        SqlQuery(aDatabase, QString::fromUtf16(statement)).exec();
    // The fixed id 1 makes this insert happen only once. On the first run a fresh UUID without
    // braces is stored. On every later run the primary key conflicts and the row is kept, so the
    // identity stays the same and the newly generated UUID is thrown away.
    SqlQuery(aDatabase, u"INSERT OR IGNORE INTO server_identity (id, server_id) VALUES (1, ?)"_s)
        .bind(QUuid::createUuid().toString(QUuid::WithoutBraces))
        .exec();
    // Databases made before items kept their note get the column, empty for the old lines.
    if (!hasColumn(aDatabase, u"items"_s, u"note"_s))
        SqlQuery(aDatabase, u"ALTER TABLE items ADD COLUMN note TEXT NOT NULL DEFAULT ''"_s).exec();
    // Orders paid before payments were kept apart were paid whole by their method.
    SqlQuery(aDatabase, u"INSERT INTO order_payments (order_id, method, amount) "
                        u"SELECT id, payment_method, total FROM orders o WHERE NOT EXISTS "
                        u"(SELECT 1 FROM order_payments p WHERE p.order_id = o.id)"_s)
        .exec();
    // Categories made before the displays go where their products' tickets used to print.
    if (!hasColumn(aDatabase, u"categories"_s, u"station"_s)) {
        // A new database already gets station from its CREATE, so this branch runs only for a
        // database made before the column existed. The ALTER fills every existing category with
        // 'kitchen'.
        SqlQuery(aDatabase,
                 u"ALTER TABLE categories ADD COLUMN station TEXT NOT NULL DEFAULT 'kitchen'"_s)
            .exec();
        // Categories with no product flagged on_table_close then become 'bar'. For example,
        // category 3 whose products all have 0 turns into bar, while category 4 with one product
        // at 1 stays kitchen. This is the same rule as defaultStation in the seeder. Because it
        // sits inside the hasColumn branch, it runs once, and later station changes are not
        // overwritten.
        SqlQuery(aDatabase, u"UPDATE categories SET station = 'bar' WHERE NOT EXISTS (SELECT 1 "
                            u"FROM products p WHERE p.category_id = categories.id AND "
                            u"p.on_table_close = 1)"_s)
            .exec();
    }
    // Existing desks get revision 0, the same default the CREATE gives new ones.
    if (!hasColumn(aDatabase, u"desks"_s, u"revision"_s))
        SqlQuery(aDatabase, u"ALTER TABLE desks ADD COLUMN revision INTEGER NOT NULL DEFAULT 0"_s)
            .exec();
}
