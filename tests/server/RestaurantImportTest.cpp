/*
 * Tests loading a restaurant description file into a fresh SQLite database with
 * ImportRestaurantFile. The tests start from the example file named by
 * TAVERNICA_EXAMPLE_RESTAURANT, edit its text and write it into a temporary directory with
 * writeFile. They then read the result back through AccessStore and CatalogueStore. A refused file
 * must throw SeedError with a message locating the fault, and must leave the database unseeded and
 * without users.
 */
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"
#include "storage/Database.h"
#include "storage/Seeder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns an empty string when the example file cannot be opened; the refusal test asserts against
// that before using the text.
QString exampleText() {
    QFile file(QString::fromUtf8(TAVERNICA_EXAMPLE_RESTAURANT));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the path even when the file could not be opened for writing, which leaves the import to
// fail on it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

// Counts the line breaks before the first occurrence of part and adds one: part on the third line
// gives 2 + 1 = 3. No replacement the tests make contains a line break, so a line number taken
// from the example also holds in the edited file.
int lineOf(const QString& text, const QString& part) {
    return int(text.left(text.indexOf(part)).count(u'\n')) + 1;
}

} // namespace

TEST(RestaurantImport, TheExampleRestaurantLoadsIntoAnEmptyDatabaseOnly) {
    QTemporaryDir dir;
    Database database(dir.filePath(u"restaurant.sqlite"_s));
    // The import returns the name of the restaurant it loaded.
    EXPECT_EQ(ImportRestaurantFile(database, QString::fromUtf8(TAVERNICA_EXAMPLE_RESTAURANT), 0),
              u"Restaurace Na Nábřeží"_s);

    AccessStore access(database);
    QStringList staff;
    // Collects users in the order the store returns them, marking managers.
    for (const UserRow& user : access.users())
        staff << user.name + (user.isManager ? u" (vedoucí)"_s : QString());
    EXPECT_EQ(staff,
              (QStringList{u"Marie Horáková (vedoucí)"_s, u"Tomáš Krejčí"_s, u"Lucie Benešová"_s}));
    // Exactly one user has the code 2604 from the example.
    ASSERT_EQ(access.usersWithSecret(2, u"2604"_s).size(), 1u);
    EXPECT_TRUE(access.usersWithSecret(0, u"1111"_s).empty()); // no demo manager
    // No API login of its own: the terminals use the server's.
    EXPECT_TRUE(access.callerAccess(u"demo"_s, u"device"_s).keyHash.isEmpty());

    CatalogueStore catalogue(database);
    const std::optional<ProductRow> soup = catalogue.product(5);
    ASSERT_TRUE(soup);
    EXPECT_EQ(soup->name, u"Česnečka"_s);
    EXPECT_EQ(soup->priceNormal, 69);
    EXPECT_EQ(soup->vatTakeAway, u"REDUCED2"_s);
    EXPECT_TRUE(soup->halfEnabled);
    EXPECT_TRUE(soup->onTableClose);
    EXPECT_FALSE(catalogue.product(1)->onTableClose);
    EXPECT_TRUE(catalogue.restaurant()->rooms.contains(u"Terasa 2"_s));

    // A second import into a database that already holds a restaurant must throw and name the
    // restaurant already there. It must also add no users: the count below stays at three.
    try {
        ImportRestaurantFile(database, QString::fromUtf8(TAVERNICA_EXAMPLE_RESTAURANT), 0);
        ADD_FAILURE() << "a second restaurant was loaded over the first";
    } catch (const SeedError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"Restaurace Na Nábřeží"_s)) << e.what();
    }
    EXPECT_EQ(access.users().size(), 3u);
}

// Each category routes its products' tickets to a display; a file that names none keeps
// them where they printed: the kitchen for products with the kitchen flag, else the bar.
TEST(RestaurantImport, CategoriesRouteToTheirStationsByNameOrByTheKitchenFlag) {
    const QString example = exampleText();
    QTemporaryDir dir;
    // Each text gets its own database file, named after the hash of the text, so the three
    // variants never share data. Product 999 is absent, and value_or shows it as "-".
    const auto stations = [&](const QString& text) {
        Database database(dir.filePath(u"%1.sqlite"_s.arg(qHash(text))));
        ImportRestaurantFile(database, writeFile(dir, u"stations.json"_s, text), 0);
        const CatalogueStore catalogue(database);
        QStringList result;
        for (const int product : {1, 3, 5, 7, 999})
            result << catalogue.stationOf(product).value_or(u"-"_s);
        return result;
    };
    EXPECT_EQ(stations(example),
              (QStringList{u"bar"_s, u"bar"_s, u"kitchen"_s, u"kitchen"_s, u"-"_s}));
    QString unnamed = example;
    // With every station field removed, routing falls back to the kitchen flag, and the expected
    // stations are exactly those of the named file.
    unnamed.remove(u", \"station\": \"bar\""_s).remove(u", \"station\": \"kitchen\""_s);
    ASSERT_FALSE(unnamed.contains(u"station"_s));
    EXPECT_EQ(stations(unnamed),
              (QStringList{u"bar"_s, u"bar"_s, u"kitchen"_s, u"kitchen"_s, u"-"_s}));
    QString renamed = example;
    // Only the category at position 3 gets a new station name, so only product 5 changes while
    // product 7 stays on the kitchen.
    renamed.replace(uR"("position": 3, "station": "kitchen")"_s,
                    uR"("position": 3, "station": "studena-kuchyne")"_s);
    EXPECT_EQ(stations(renamed),
              (QStringList{u"bar"_s, u"bar"_s, u"studena-kuchyne"_s, u"kitchen"_s, u"-"_s}));
}

// Every refusal names the line and the field; nothing of a refused file is written.
TEST(RestaurantImport, AWrongFileIsRefusedWholeNamingTheLineAndTheField) {
    const QString example = exampleText();
    ASSERT_FALSE(example.isEmpty());
    struct Case {
        // An empty to removes the from text instead of replacing it.
        QString from, to; // in the example
        QString expected; // in the message, after the line
    };
    const Case cases[] = {
        {uR"("price": 239)"_s, uR"("price": "239 Kč")"_s, u"products[6]: \"price\" není číslo"_s},
        {uR"("price": 289, )"_s, QString(), u"products[7]: chybí \"price\""_s},
        {uR"("id": 8, "category_id": 4)"_s, uR"("id": 8, "category_id": 9)"_s,
         u"products[7]: \"category_id\": kategorie 9 neexistuje"_s},
        {uR"("id": 2, "category_id": 2, "name": "Minerálka 0,33 l", "unit")"_s,
         uR"("id": 2, "category_id": 5, "name": "Minerálka 0,33 l", "unit")"_s,
         u"stock.items[1]: \"category_id\": kategorie 5 neexistuje"_s},
        {uR"("id": 2, "category_id": 1)"_s, uR"("id": 1, "category_id": 1)"_s,
         u"products[1]: \"id\": id musí být kladné a v seznamu jedinečné"_s},
        {uR"("code": "7731")"_s, uR"("code": "77a1")"_s,
         u"users[2]: \"code\": kód musí být číslo"_s},
        {uR"("vat": "FULL", "plu": "12")"_s, uR"("vat": "HALF", "plu": "12")"_s,
         u"products[1]: \"vat\": neznámý druh DPH HALF"_s},
        {uR"("name": "Stůl 4")"_s, uR"("name": "Stůl \"4\"")"_s,
         u"restaurant.rooms[0].desks[3]: název v plánku nesmí"_s},
        {uR"("color": "#6F4E37")"_s, uR"("color": "hnědá")"_s,
         u"categories[1]: \"color\": barva není ve tvaru RRGGBB"_s},
        {uR"("name": "Espresso")"_s, uR"("name": "Espresso ☕")"_s,
         u"products[3]: \"name\" obsahuje znak „☕“"_s},
        {uR"("station": "bar"})"_s, uR"("station": "../bar"})"_s,
         u"categories[0]: \"station\": stanoviště smí mít jen malá písmena"_s},
    };
    QTemporaryDir dir;
    int run = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(example.contains(c.from)) << c.from.toStdString();
        const QString path = writeFile(dir, u"restaurant%1.json"_s.arg(++run),
                                       QString(example).replace(c.from, c.to));
        // Every message must place the fault at the example's line of the edited text, followed by
        // a comma.
        const QString expected = u"řádek "_s + QString::number(lineOf(example, c.from)) + u", "_s;
        Database database(dir.filePath(u"db%1.sqlite"_s.arg(run)));
        try {
            ImportRestaurantFile(database, path, 0);
            ADD_FAILURE() << "accepted: " << c.to.toStdString();
        } catch (const SeedError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(expected)) << message.toStdString();
            EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        }
        // Checked whether or not the import threw: a refused file must write nothing, neither the
        // seeded mark nor any user.
        EXPECT_FALSE(IsSeeded(database)) << c.to.toStdString();
        EXPECT_TRUE(AccessStore(database).users().empty()) << c.to.toStdString();
    }

    // Not JSON at all: the line of the fault.
    const QString broken =
        QString(example).replace(u"\"zip\": \"381 01\","_s, u"\"zip\": 381 01,"_s);
    Database database(dir.filePath(u"broken.sqlite"_s));
    try {
        // The unquoted zip value breaks the JSON itself, so the message must give the line of the
        // "zip" field.
        ImportRestaurantFile(database, writeFile(dir, u"broken.json"_s, broken), 0);
        ADD_FAILURE() << "broken JSON accepted";
    } catch (const SeedError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            u"není JSON, řádek "_s + QString::number(lineOf(example, u"\"zip\""_s))))
            << e.what();
    }
    EXPECT_FALSE(IsSeeded(database));
}
