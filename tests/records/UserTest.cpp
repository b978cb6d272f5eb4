/*
 * Tests TDataUser: reading its keys, the manager flag, failed reads that clear the record and log
 * it with pin and chip masked, and the signed-in user's label. The fixture clears the shared
 * GetUser() and installs a LogedUserRefresh hook that appends every reported view to fViews. The
 * tests show that any TDataUser change, even on another record, fires the hook with a view built
 * from GetUser().
 */
#include "RecordsTestSupport.h"
#include "records/DataUser.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class UserTest : public RecordsTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because its reset clears the hooks. GetUser() is cleared
        // before the hook is installed, so fViews starts empty.
        RecordsTest::SetUp();
        GetUser().ClearData();
        RecordHooks::SetLogedUserRefresh(
            [this](const RecordHooks::TLogedUserView& view) { fViews.push_back(view); });
    }

    RecordHooks::TLogedUserView LastView() const {
        // The marker returned when no view has arrived yet.
        return fViews.empty() ? RecordHooks::TLogedUserView{u"(none)"_s, true} : fViews.back();
    }

    std::vector<RecordHooks::TLogedUserView> fViews;
};

} // namespace

TEST_F(UserTest, ReadsUserKeys) {
    TDataUser user;
    ASSERT_TRUE(user.Assign(
        Json(uR"({"bar_user_id":"5","name":"Jana Nováková","pin":"0042","chip":"A1B2","x":1})"_s)));
    EXPECT_EQ(user.TableName, u"users"_s);
    EXPECT_EQ(user.ID, 5);
    EXPECT_EQ(user.Name.str(), u"Jana Nováková"_s);
    EXPECT_EQ(user.Pin, 42);
    EXPECT_EQ(user.Chip.str(), u"A1B2"_s);

    // A later answer updates the existing record: an unreadable pin is skipped and the earlier
    // values stay. A fresh record without bar_user_id fails and does not exist.
    ASSERT_TRUE(user.Assign(Json(uR"({"pin":"12a"})"_s))); // keeps id and pin
    EXPECT_EQ(user.Pin, 42);
    TDataUser fresh;
    EXPECT_FALSE(fresh.Assign(Json(uR"({"name":"Bez id"})"_s)));
    EXPECT_FALSE(fresh.Exists);
}

TEST_F(UserTest, ManagerFlag) {
    // 1, "1" and true mean manager, but the string "true" does not. IsManager is set to true
    // first, so the false cases show that it is actively reset.
    const std::pair<QString, bool> cases[] = {
        {uR"(1)"_s, true},       {uR"("1")"_s, true}, {uR"(true)"_s, true},
        {uR"("true")"_s, false}, {uR"(0)"_s, false},  {uR"(false)"_s, false},
    };
    for (const auto& [value, manager] : cases) {
        TDataUser user;
        user.IsManager = true;
        ASSERT_TRUE(user.Assign(Json(uR"({"bar_user_id":1,"is_manager":)"_s + value + u'}')));
        EXPECT_EQ(user.IsManager, manager) << value.toStdString();
    }
    TDataUser user;
    ASSERT_TRUE(user.Assign(Json(uR"({"bar_user_id":1})"_s)));
    EXPECT_FALSE(user.IsManager);
}

TEST_F(UserTest, BadIdClearsAndLogs) {
    TDataUser user;
    user.Name = u"Před"_s;
    const JsonValue json = Json(uR"({"name":"Karel","bar_user_id":"abc"})"_s);
    // A failed read also clears fields set before the call, such as Name.
    EXPECT_FALSE(user.Assign(json));
    EXPECT_TRUE(user.Name.isEmpty());
    EXPECT_TRUE(LogHasLine(u"Při načtení dat uživatele z JSONu došlo k chybě: "
                           u"'abc' is not a valid integer value"_s));
    EXPECT_TRUE(LogHasLine(u"Obsah JSONu: "_s + json.toJson()));
    EXPECT_TRUE(ReadLogFile(fDir.file(u"error.log"_s)).contains(u"'abc' is not a valid"_s));
}

TEST_F(UserTest, AFailedReadKeepsCodeAndChipOutOfTheLogs) {
    TDataUser user;
    EXPECT_FALSE(user.Assign(
        Json(uR"({"bar_user_id":"abc","name":"Karel","pin":"0042","chip":"A1B2C3"})"_s)));
    // In the logged JSON, pin and chip become "***" and the key order is kept.
    EXPECT_TRUE(LogHasLine(
        uR"(Obsah JSONu: {"bar_user_id":"abc","name":"Karel","pin":"***","chip":"***"})"_s));
    // A value that is not an object quotes the record in the error itself.
    EXPECT_FALSE(user.Assign(Json(uR"([{"pin":4711,"chip":"A1B2C3"}])"_s)));
    // Both logs are searched, so neither may hold a pin or a chip. A numeric pin such as 4711 is
    // masked as a string too.
    const QString logs = ReadLogLines().join(u'\n') + ReadLogFile(fDir.file(u"error.log"_s));
    EXPECT_TRUE(logs.contains(uR"([{"pin":"***","chip":"***"}])"_s)) << logs.toStdString();
    for (const QString& secret : {u"0042"_s, u"4711"_s, u"A1B2C3"_s})
        EXPECT_FALSE(logs.contains(secret)) << secret.toStdString();
}

TEST_F(UserTest, LabelFollowsTheSignedInUser) {
    TDataUser& user = GetUser();
    ASSERT_TRUE(user.Assign(Json(uR"({"bar_user_id":3,"name":"Petr"})"_s)));
    // After sign-in, the label is the name and the logout button shows.
    EXPECT_EQ(LastView().Label, u"Petr"_s);
    EXPECT_TRUE(LastView().LogoutVisible);

    user.ClearData();
    // With no user, the fixed default label appears and logout is hidden.
    EXPECT_EQ(LastView().Label, u"Přihlášený uživatel"_s);
    EXPECT_FALSE(LastView().LogoutVisible);

    // Signed in with an empty name: the default label and no logout button.
    ASSERT_TRUE(user.Assign(Json(uR"({"bar_user_id":3,"name":""})"_s)));
    EXPECT_EQ(LastView().Label, u"Přihlášený uživatel"_s);
    EXPECT_FALSE(LastView().LogoutVisible);

    // A login answer with a name and no id: shown, but the user is not signed in.
    user.ClearData();
    EXPECT_FALSE(user.Assign(Json(uR"({"name":"Host"})"_s)));
    // The failed read still set the name, which the label shows. Without an id the user is not
    // signed in, so logout stays hidden.
    EXPECT_EQ(LastView().Label, u"Host"_s);
    EXPECT_FALSE(LastView().LogoutVisible);
}

TEST_F(UserTest, EveryUserRecordChangeRefreshesFromTheSignedInUser) {
    ASSERT_TRUE(GetUser().Assign(Json(uR"({"bar_user_id":3,"name":"Petr"})"_s)));
    fViews.clear();

    TDataUser listItem; // construction clears, which refreshes
    // The refresh reads GetUser(), not the record that changed, so the label stays the signed-in
    // name.
    ASSERT_EQ(fViews.size(), 1u);
    EXPECT_EQ(LastView().Label, u"Petr"_s);

    ASSERT_TRUE(listItem.Assign(Json(uR"({"bar_user_id":9,"name":"Eva","is_manager":1})"_s)));
    EXPECT_EQ(fViews.size(), 2u);
    EXPECT_EQ(LastView().Label, u"Petr"_s);

    // Chip sign-in copies a list item into the signed-in user.
    GetUser().Assign(&listItem);
    EXPECT_EQ(LastView().Label, u"Eva"_s);
    EXPECT_EQ(GetUser().ID, 9);
    EXPECT_TRUE(GetUser().IsManager);

    const auto clone = listItem.Clone();
    EXPECT_EQ(dynamic_cast<TDataUser&>(*clone).Name.str(), u"Eva"_s);

    TData other;
    other.ID = 1;
    const size_t before = fViews.size();
    // Only base fields such as ID are copied from a plain TData. Name keeps the previous user's
    // value.
    GetUser().Assign(&other); // not a user: only the base fields, still refreshed
    EXPECT_EQ(fViews.size(), before + 1);
    EXPECT_EQ(GetUser().ID, 1);
    EXPECT_EQ(GetUser().Name.str(), u"Eva"_s);
}

TEST_F(UserTest, NoHookNoEffect) {
    RecordHooks::SetLogedUserRefresh({});
    ASSERT_TRUE(GetUser().Assign(Json(uR"({"bar_user_id":3,"name":"Petr"})"_s)));
    // Without a hook, sign-in changes still work but nothing is reported.
    EXPECT_TRUE(fViews.empty());
}
