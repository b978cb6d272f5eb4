/*
 * Writes desks, items, orders and cancellations through DeskStore and OrderStore into a fresh
 * SQLite file in a temporary directory, then reads them back. Each test compares whole rows as
 * tuples. This shows which columns an insert or update keeps, and which ones the store overrides.
 */
#include "storage/Database.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

// Each row goes in and comes back through the stores' column tables: distinct values in
// every column show a column bound, listed or read out of its place.
namespace {

// Members initialize in declaration order: the directory exists before the database path is taken
// from it, and both stores are built on the open database.
class StoreRows : public ::testing::Test {
protected:
    QTemporaryDir fDir;
    Database fDatabase{fDir.filePath(u"rows.sqlite"_s)};
    DeskStore fDesks{fDatabase};
    OrderStore fOrders{fDatabase};

    // Fills every desk column with a non-default value and returns the id that insertDesk assigns.
    int newDesk(const QString& name) {
        DeskRow desk;
        desk.name = name;
        desk.note = u"u okna"_s;
        desk.type = u"NORMAL"_s;
        desk.startup = true;
        desk.orderId = 0;
        desk.createdBy = 3;
        desk.createdAt = 46000.25;
        desk.updatedAt = 46000.5;
        return fDesks.insertDesk(desk);
    }
};

// Bundles every compared item column except id, so one EXPECT_EQ checks them all and prints them
// all on a mismatch.
auto itemValues(const ItemRow& r) {
    return std::tuple(r.deskId, r.orderId, r.productId, r.idGroup, r.idSubGroup, r.name, r.price,
                      r.vat, r.vatType, r.count, r.closedCount, r.inStocks, r.isTakeAway, r.isHalf,
                      r.discountType, r.discount, r.realDiscount, r.discountCreatedBy,
                      r.categoryColor, r.updatedAt, r.note);
}

// Shift 0 and shift 1 differ in every column: numbers move by one, booleans flip and strings
// change. An update that skips a column therefore leaves a visible difference.
ItemRow sampleItem(int deskId, int shift) {
    ItemRow r;
    r.deskId = deskId;
    r.orderId = 0;
    r.productId = 11 + shift;
    r.idGroup = 12 + shift;
    r.idSubGroup = 13 + shift;
    r.name = u"Guláš %1"_s.arg(shift);
    r.price = 14.5L + shift;
    r.vat = 15 + shift;
    r.vatType = u"REDUCED%1"_s.arg(shift);
    r.count = 16 + shift;
    r.closedCount = 17 + shift;
    r.inStocks = 18 + shift;
    r.isTakeAway = shift == 0;
    r.isHalf = shift != 0;
    r.discountType = shift == 0 ? u"%"_s : u"$"_s;
    r.discount = 19 + shift;
    r.realDiscount = 20 + shift;
    r.discountCreatedBy = 21 + shift;
    r.categoryColor = u"FF00%1"_s.arg(shift);
    r.updatedAt = 46000.75 + shift;
    r.note = u"bez cibule %1"_s.arg(shift);
    return r;
}

} // namespace

TEST_F(StoreRows, AnItemComesBackAsWrittenAndAsUpdated) {
    const int deskId = newDesk(u"Stůl 1"_s);
    ItemRow item = sampleItem(deskId, 0);
    // The assigned id is kept on the row so the later update targets this same record.
    item.id = fDesks.insertItem(item);
    auto items = fDesks.deskItems(deskId);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, item.id);
    EXPECT_EQ(itemValues(items[0]), itemValues(item));

    ItemRow changed = sampleItem(deskId, 1);
    changed.id = item.id;
    fDesks.updateItem(changed);
    items = fDesks.deskItems(deskId);
    ASSERT_EQ(items.size(), 1u);
    // Every column of the changed row comes back, so updateItem writes them all.
    EXPECT_EQ(itemValues(items[0]), itemValues(changed));
}

TEST_F(StoreRows, ADeskKeepsWhatOnlyItsInsertSetsAndClosesWithAMoment) {
    const int id = newDesk(u"Stůl 2"_s);
    auto desk = fDesks.desk(id);
    ASSERT_TRUE(desk);
    // An open desk reads back with closedAt 0.0.
    EXPECT_EQ(std::tuple(desk->name, desk->note, desk->type, desk->startup, desk->createdBy,
                         desk->createdAt, desk->updatedAt, desk->closedAt),
              std::tuple(u"Stůl 2"_s, u"u okna"_s, u"NORMAL"_s, true, 3, 46000.25, 46000.5, 0.0));
    EXPECT_EQ(fDesks.openDesks().size(), 1u) << "an open desk's closed_at is NULL";

    DeskRow changed = *desk;
    changed.name = u"Jiný"_s;
    changed.type = u"TAKEAWAY"_s;
    changed.note = u"u baru"_s;
    changed.orderId = 0;
    changed.updatedAt = 46001;
    changed.closedAt = 46001.5;
    // The expectations below show that updateDesk stores note, updatedAt and closedAt, but keeps
    // the name and type set at insert.
    fDesks.updateDesk(changed);
    desk = fDesks.desk(id);
    ASSERT_TRUE(desk);
    EXPECT_EQ(std::tuple(desk->name, desk->type, desk->note, desk->updatedAt, desk->closedAt),
              std::tuple(u"Stůl 2"_s, u"NORMAL"_s, u"u baru"_s, 46001.0, 46001.5));
    // Setting closedAt is enough to drop the desk from openDesks.
    EXPECT_TRUE(fDesks.openDesks().empty());
}

TEST_F(StoreRows, ANewOrderAndCancellationStartOutsideAnyClosing) {
    const int deskId = newDesk(u"Stůl 3"_s);
    OrderRow order;
    order.number = 41;
    order.deskId = deskId;
    order.deskName = u"Stůl 3"_s;
    order.deskCreatedBy = 3;
    order.type = u"TAKEAWAY"_s;
    order.paymentMethod = u"CASH"_s;
    order.note = u"rychle"_s;
    order.createdBy = 4;
    order.userName = u"Jana"_s;
    order.dateTimeLocal = 46002.1;
    order.createdAt = 46002.2;
    order.updatedAt = 46002.3;
    order.total = 123.5L;
    order.discountType = u"%"_s;
    order.discount = 10;
    order.realDiscount = 13.5L;
    order.stornoType = u"PARTIAL"_s;
    order.stornoId = 5;
    order.closureId = 9; // a new order belongs to no closing, whatever the row says
    order.closedAt = 46003;
    const int orderId = fOrders.insertOrder(order);
    const auto stored = fOrders.order(orderId);
    ASSERT_TRUE(stored);
    // closureId and closedAt are left out here because the store resets them; they are checked
    // separately below.
    const auto orderValues = [](const OrderRow& r) {
        return std::tuple(r.number, r.deskId, r.deskName, r.deskCreatedBy, r.type, r.paymentMethod,
                          r.note, r.createdBy, r.userName, r.dateTimeLocal, r.createdAt,
                          r.updatedAt, r.total, r.discountType, r.discount, r.realDiscount,
                          r.stornoType, r.stornoId);
    };
    EXPECT_EQ(orderValues(*stored), orderValues(order));
    EXPECT_EQ(stored->closureId, 0);
    EXPECT_EQ(stored->closedAt, 0);

    StornoRow storno;
    storno.userId = 4;
    storno.productId = 6;
    // As with the order, the closing id and closedAt given here are dropped on insert, so
    // stornos(0) finds the row with both read back as 0.
    storno.closureId = 9;
    storno.deskId = deskId;
    storno.itemId = 7;
    storno.name = u"Pivo"_s;
    storno.count = 2;
    storno.price = 45;
    storno.toWarehouse = true;
    storno.createdAt = 46002.4;
    storno.closedAt = 46003;
    fOrders.insertStorno(storno);
    const auto stornos = fOrders.stornos(0);
    ASSERT_EQ(stornos.size(), 1u);
    const StornoRow& read = stornos[0];
    EXPECT_EQ(std::tuple(read.userId, read.productId, read.closureId, read.deskId, read.itemId,
                         read.name, read.count, read.price, read.toWarehouse, read.createdAt,
                         read.closedAt),
              std::tuple(4, 6, 0, deskId, 7, u"Pivo"_s, 2.0L, 45.0L, true, 46002.4, 0.0));
}
