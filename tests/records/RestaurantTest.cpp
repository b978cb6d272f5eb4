/*
 * Tests how TDataRestaurant reads a registration answer from JSON. Each test builds an answer with
 * Registration, which always holds the eight required keys and appends any extra members, then
 * calls Assign on the fixture's own record and checks its fields. The tests cover the VAT defaults
 * that ClearData sets, cutting of long texts, VAT rates from top-level keys or a "vat" block,
 * failures that clear the record and write both logs, and the invoice, EET, version and map
 * sections, where a block takes precedence over the top-level keys.
 */
#include "RecordsTestSupport.h"
#include "core/DateText.h"
#include "records/DataRestaurant.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A registration answer with the required keys and the given extra members.
JsonValue Registration(const QString& extra = {}) {
    QString text = uR"({"restaurant_hash":"abc123","name":"U Zlatého lva","city":"Brno",)"
                   uR"("street":"Náměstí 1","phone":"+420 123","www":"lev.example",)"
                   uR"("zip":"60200","default_currency_id":"1")"_s;
    // The extra text is spliced in after a comma, so it must be whole "key":value members. A
    // repeated key such as zip relies on the later value being the one read.
    if (!extra.isEmpty())
        text += u',' + extra;
    return Json(text + u'}');
}

// A separate record for each test, so the shared GetRestaurant() object is never changed here.
class RestaurantTest : public RecordsTest {
protected:
    TDataRestaurant fRestaurant;
};

} // namespace

TEST_F(RestaurantTest, StartsBlankAndClearDataRestoresTheVatDefaults) {
    // The shared record starts with VatFull 0. Only ClearData brings in the 21/15/10/12/0 rates.
    EXPECT_EQ(GetRestaurant().VatFull, 0);
    EXPECT_EQ(&GetRestaurant(), &GetRestaurant());
    fRestaurant.Name = u"x"_s;
    fRestaurant.Map = u"[]"_s;
    fRestaurant.ClearData();
    EXPECT_TRUE(fRestaurant.Name.isEmpty());
    EXPECT_TRUE(fRestaurant.Map.isEmpty());
    EXPECT_EQ(fRestaurant.VatFull, 21);
    EXPECT_EQ(fRestaurant.VatReduced, 15);
    EXPECT_EQ(fRestaurant.VatReduced2, 10);
    EXPECT_EQ(fRestaurant.VatReduced3, 12);
    EXPECT_EQ(fRestaurant.VatNone, 0);
}

TEST_F(RestaurantTest, ReadsIdentityAndCutsTexts) {
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("zip":"602 00 Brno-střed")"_s)));
    EXPECT_EQ(fRestaurant.Hash.str(), u"abc123"_s);
    EXPECT_EQ(fRestaurant.Name.str(), u"U Zlatého lva"_s);
    EXPECT_EQ(fRestaurant.Street.str(), u"Náměstí 1"_s);
    // Zip is cut to ten characters: "602 00 Brno-střed" keeps only "602 00 Brn".
    EXPECT_EQ(fRestaurant.Zip.str(), u"602 00 Brn"_s);
    EXPECT_EQ(fRestaurant.DefaultCurrencyID, 1);
    EXPECT_EQ(fRestaurant.VatFull, 21);

    // A currency id that is not a number reads as 0, and Assign still succeeds.
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("default_currency_id":"CZK")"_s)));
    EXPECT_EQ(fRestaurant.DefaultCurrencyID, 0);
}

TEST_F(RestaurantTest, VatRates) {
    struct Case {
        QString extra;
        Extended full, reduced;
    };
    // With no keys the rates stay 21/15. A quoted "12,5" is read with a decimal comma, and a plain
    // number is accepted too. A "vat" block outranks the top-level keys whatever their order in
    // the text, but a block value like "abc" is skipped, so the top-level 20 stays. No key sets
    // VatReduced2, so it remains 10.
    const Case cases[] = {
        {{}, 21, 15},
        {uR"("vat_full":"20","vat_reduced":"12,5")"_s, 20, 12.5L},
        {uR"("vat_full":22)"_s, 22, 15},
        {uR"("vat_full":"20","vat":{"FULL":"abc","REDUCED":"14"})"_s, 20, 14},
        {uR"("vat":{"FULL":"19,5"},"vat_full":"20")"_s, 19.5L, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.toStdString());
        ASSERT_TRUE(fRestaurant.Assign(Registration(c.extra)));
        EXPECT_EQ(fRestaurant.VatFull, c.full);
        EXPECT_EQ(fRestaurant.VatReduced, c.reduced);
        EXPECT_EQ(fRestaurant.VatReduced2, 10);
    }
}

TEST_F(RestaurantTest, FailureClearsLogsAndKeepsDefaults) {
    const QString failing[] = {
        uR"("vat_full":21.5)"_s,                   // the regional reader wants a comma
        uR"("vat":{"FULL":"21.5"})"_s,             // passes the test, fails the reader
        uR"("vat":"FULL")"_s,                      // not an object
        uR"("software_versions":{"bar":"2.1"})"_s, // server then required
        uR"("eet_valid_to":"2026-12-14 25:00:00")"_s,
        uR"("rest_map":[1,2])"_s,
        uR"("rest_map":{"a":"{broken"})"_s,
    };
    // Each failing answer follows one that set VatFull to 20. Finding 21 and an empty Hash
    // afterwards shows that a failure resets the record to its defaults rather than keeping the
    // earlier values.
    for (const QString& extra : failing) {
        SCOPED_TRACE(extra.toStdString());
        ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("vat_full":"20")"_s)));
        EXPECT_FALSE(fRestaurant.Assign(Registration(extra)));
        EXPECT_TRUE(fRestaurant.Hash.isEmpty());
        EXPECT_EQ(fRestaurant.VatFull, 21);
    }

    // The answer lacks only default_currency_id. The operation log gets the message plus the whole
    // JSON, and error.log gets the message on a CRLF-terminated line.
    JsonValue missing = Json(uR"({"restaurant_hash":"h","name":"n","city":"c","street":"s",)"
                             uR"("phone":"p","www":"w","zip":"z"})"_s);
    EXPECT_FALSE(fRestaurant.Assign(missing));
    EXPECT_TRUE(LogHasLine(u"Chybí klíč default_currency_id"_s));
    EXPECT_TRUE(LogHasLine(u"Obsah JSONu: "_s + missing.toJson()));
    EXPECT_TRUE(ReadLogFile(fDir.file(u"error.log"_s))
                    .contains(u"] . Chybí klíč default_currency_id\r\n"_s));
}

TEST_F(RestaurantTest, InvoicesTopLevelAndBlock) {
    ASSERT_TRUE(fRestaurant.Assign(Registration(
        uR"("invoices_ico":"12345678","invoices_dic":"CZ12345678","invoices_is_payer":"1",)"
        uR"("invoices_name":"Lev s.r.o.")"_s)));
    EXPECT_EQ(fRestaurant.Invoices.IC.str(), u"12345678"_s);
    EXPECT_EQ(fRestaurant.Invoices.DIC.str(), u"CZ12345678"_s);
    // The string "1" counts as a payer at the top level.
    EXPECT_TRUE(fRestaurant.Invoices.IsPayer);
    EXPECT_EQ(fRestaurant.Invoices.Name.str(), u"Lev s.r.o."_s);

    // An "invoices" block replaces the top-level invoice keys entirely, so invoices_ico "1" and
    // the literal true are both ignored.
    ASSERT_TRUE(fRestaurant.Assign(
        Registration(uR"("invoices_ico":"1","invoices_is_payer":true,)"
                     uR"("invoices":{"ico":"87654321","is_vat_payer":"true"})"_s)));
    EXPECT_EQ(fRestaurant.Invoices.IC.str(), u"87654321"_s);
    EXPECT_FALSE(fRestaurant.Invoices.IsPayer);      // the string "true" is not the literal
    EXPECT_TRUE(fRestaurant.Invoices.DIC.isEmpty()); // the block starts cleared
}

TEST_F(RestaurantTest, EetTopLevelAndBlock) {
    const QString topLevel =
        uR"("eet_enabled":true,"eet_hash":"H","eet_valid_to":"2027-01-31 23:59:00",)"
        uR"("eet_id_provoz":"11","eet_id_pokl":"x")"_s;
    // An unreadable eet_id_pokl reads as 0 without failing, and eet_valid_to is read as an ISO
    // date-time with a space.
    ASSERT_TRUE(fRestaurant.Assign(Registration(topLevel)));
    EXPECT_TRUE(fRestaurant.EET.Enabled);
    EXPECT_EQ(fRestaurant.EET.Hash.str(), u"H"_s);
    EXPECT_EQ(fRestaurant.EET.ValidTo, ISOStrToDateTime(u"2027-01-31 23:59:00"));
    EXPECT_EQ(fRestaurant.EET.IDProvoz, 11);
    EXPECT_EQ(fRestaurant.EET.IDPokl, 0);

    // A block that disables EET leaves Hash, ValidTo and IDProvoz empty, even though the top-level
    // keys set them.
    ASSERT_TRUE(fRestaurant.Assign(Registration(topLevel + uR"(,"eet":{"enabled":false})"_s)));
    EXPECT_FALSE(fRestaurant.EET.Enabled);
    EXPECT_TRUE(fRestaurant.EET.Hash.isEmpty());
    EXPECT_EQ(fRestaurant.EET.ValidTo, 0);
    EXPECT_EQ(fRestaurant.EET.IDProvoz, 0);

    // A block without "enabled" lays its keys over the top-level ones, so IDProvoz 11 from the top
    // level survives.
    ASSERT_TRUE(
        fRestaurant.Assign(Registration(topLevel + uR"(,"eet":{"hash":"B","id_pokl":"3"})"_s)));
    EXPECT_EQ(fRestaurant.EET.Hash.str(), u"B"_s);
    EXPECT_EQ(fRestaurant.EET.IDPokl, 3);
    EXPECT_EQ(fRestaurant.EET.IDProvoz, 11);
}

TEST_F(RestaurantTest, SoftwareVersions) {
    ASSERT_TRUE(
        fRestaurant.Assign(Registration(uR"("version_bar":"1.2","version_server":"3.4")"_s)));
    EXPECT_EQ(fRestaurant.SoftwareVersions.Bar.str(), u"1.2"_s);
    EXPECT_EQ(fRestaurant.SoftwareVersions.Server.str(), u"3.4"_s);

    // A versions block without "bar" leaves both versions empty, yet Assign succeeds. A block
    // without "server" makes Assign fail instead (see the failure test).
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("software_versions":{"server":"2.0"})"_s)));
    EXPECT_TRUE(fRestaurant.SoftwareVersions.Bar.isEmpty());
    EXPECT_TRUE(fRestaurant.SoftwareVersions.Server.isEmpty());

    // The block wins over version_bar. Bar is cut to sixteen characters: the 17-character
    // "1.0.0.12345678901" keeps "1.0.0.1234567890".
    ASSERT_TRUE(fRestaurant.Assign(Registration(
        uR"("version_bar":"1","software_versions":{"bar":"1.0.0.12345678901","server":"2.0"})"_s)));
    EXPECT_EQ(fRestaurant.SoftwareVersions.Bar.str(), u"1.0.0.1234567890"_s);
    EXPECT_EQ(fRestaurant.SoftwareVersions.Server.str(), u"2.0"_s);
}

TEST_F(RestaurantTest, MapFromRestMapOrTablesMap) {
    // rest_map's member values are collected into an array in their order. A string member is read
    // as JSON after its apostrophes become double quotes. tables_map is stored as its own compact
    // JSON, without wrapping. An empty rest_map gives "[]".
    const std::pair<QString, QString> cases[] = {
        {uR"("rest_map":{"rooms":{"id":1,"name":"Sál"},"tables":[{"id":2}]})"_s,
         uR"([{"id":1,"name":"Sál"},[{"id":2}]])"_s},
        {uR"("rest_map":{"m":"{'rooms':[{'id':1}]}"})"_s, uR"([{"rooms":[{"id":1}]}])"_s},
        // apostrophes inside names of a proper map survive
        {uR"("rest_map":{"rooms":{"name":"Joe's bar"}})"_s, uR"([{"name":"Joe's bar"}])"_s},
        {uR"("tables_map":{"a" : [1, 2]})"_s, uR"({"a":[1,2]})"_s},
        {uR"("rest_map":{})"_s, u"[]"_s},
    };
    for (const auto& [extra, map] : cases) {
        SCOPED_TRACE(extra.toStdString());
        // The record is cleared before each case because a map from the previous case would
        // otherwise be kept (see the next test).
        fRestaurant.ClearData();
        ASSERT_TRUE(fRestaurant.Assign(Registration(extra)));
        EXPECT_EQ(fRestaurant.Map, map);
    }
}

TEST_F(RestaurantTest, LaterRegistrationKeepsTheMapWhenOnlyTablesMapComes) {
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("rest_map":{"r":{"id":1}})"_s)));
    // Once rest_map has given a map, a later tables_map does not replace it. A later rest_map
    // does.
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("tables_map":{"id":2})"_s)));
    EXPECT_EQ(fRestaurant.Map, uR"([{"id":1}])"_s);
    ASSERT_TRUE(fRestaurant.Assign(Registration(uR"("rest_map":{"r":{"id":3}})"_s)));
    EXPECT_EQ(fRestaurant.Map, uR"([{"id":3}])"_s);
}
