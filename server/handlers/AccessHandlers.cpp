/*
 * Answers the terminals' access requests: the server's identity, device registration, login of a
 * user by code, and the user list. Each handler reads its fields from the RequestContext and
 * queries AccessStore or CatalogueStore over the context's database. It then adds keys to an
 * answer::Ok object, and failures are thrown as RequestError with messages shown on the terminal.
 * Login goes through the process-wide LoginGuard. The guard is asked for a waiting time before any
 * code is compared, and it is told of each failure or success afterwards.
 */
#include "handlers/AccessHandlers.h"

#include "ServerLog.h"
#include "protocol/Answer.h"
#include "protocol/LoginGuard.h"
#include "protocol/RequestError.h"
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"

using namespace Qt::Literals::StringLiterals;
using answer::Decimal;

namespace {

// Builds the restaurant object in the layout the terminal reads. The eet object is always sent
// disabled, whatever the row holds.
JsonValue restaurantJson(const RestaurantRow& r) {
    JsonValue o = JsonValue::object();
    o.add(u"restaurant_hash"_s, r.hash);
    o.add(u"name"_s, r.name);
    o.add(u"city"_s, r.city);
    o.add(u"street"_s, r.street);
    o.add(u"phone"_s, r.phone);
    o.add(u"www"_s, r.www);
    o.add(u"zip"_s, r.zip);
    o.add(u"default_currency_id"_s, answer::Integer(r.defaultCurrencyId));

    // VAT rates are sent as decimals under the terminal's rate names.
    JsonValue vat = JsonValue::object();
    vat.add(u"FULL"_s, Decimal(r.vatFull));
    vat.add(u"REDUCED"_s, Decimal(r.vatReduced));
    vat.add(u"REDUCED2"_s, Decimal(r.vatReduced2));
    vat.add(u"REDUCED3"_s, Decimal(r.vatReduced3));
    vat.add(u"NONE"_s, Decimal(r.vatNone));
    o.add(u"vat"_s, std::move(vat));

    JsonValue invoices = JsonValue::object();
    invoices.add(u"ico"_s, r.invoicesIco);
    invoices.add(u"dic"_s, r.invoicesDic);
    invoices.add(u"is_vat_payer"_s, JsonValue::boolean(r.invoicesIsPayer));
    invoices.add(u"invoices_name"_s, r.invoicesName);
    o.add(u"invoices"_s, std::move(invoices));

    JsonValue eet = JsonValue::object();
    eet.add(u"enabled"_s, JsonValue::boolean(false));
    o.add(u"eet"_s, std::move(eet));

    JsonValue versions = JsonValue::object();
    versions.add(u"bar"_s, r.versionBar);
    versions.add(u"server"_s, r.versionServer);
    o.add(u"software_versions"_s, std::move(versions));

    // The terminal joins the member values of "rest_map" into the array of rooms.
    JsonValue map = JsonValue::object();
    // rooms is stored as JSON text. If it does not parse or is not an array, rest_map stays an
    // empty object. Otherwise the elements are keyed from 1: an array [A, B] gives {"1": A, "2":
    // B}.
    const std::optional<JsonValue> rooms = JsonValue::parse(r.rooms);
    if (rooms && rooms->isArray())
        for (size_t i = 0; i < rooms->elements().size(); ++i)
            map.add(QString::number(i + 1), rooms->elements()[i]);
    o.add(u"rest_map"_s, std::move(map));
    return o;
}

// Only id, name and manager flag are sent, never the user's code.
JsonValue userJson(const UserRow& user) {
    JsonValue o = JsonValue::object();
    o.add(u"bar_user_id"_s, answer::Integer(user.id));
    o.add(u"name"_s, user.name);
    o.add(u"is_manager"_s, JsonValue::boolean(user.isManager));
    return o;
}

// Which server this is, for a terminal that keeps to its own restaurant's (our addition).
void addServerIdentity(JsonValue& result, RequestContext& context,
                       const std::optional<RestaurantRow>& restaurant) {
    // restaurant_name is an empty string when no restaurant has been loaded.
    result.add(u"server_id"_s, AccessStore(context.database()).serverId());
    result.add(u"restaurant_name"_s, restaurant ? restaurant->name : QString());
}

} // namespace

// Works with no restaurant loaded; the name then comes out empty instead of failing.
JsonValue HandleServerInfo(RequestContext& context) {
    JsonValue result = answer::Ok();
    addServerIdentity(result, context, CatalogueStore(context.database()).restaurant());
    return result;
}

// The API login and key were checked before; this records the device.
JsonValue HandleRegisterClient(RequestContext& context) {
    const JsonFields& f = context.fields();
    const std::optional<RestaurantRow> restaurant = CatalogueStore(context.database()).restaurant();
    // Registration needs an imported restaurant because the answer carries it.
    if (!restaurant)
        throw RequestError(
            ErrorCode::InternalError,
            u"Na serveru zatím není nahrána restaurace (tavernica-server --import)"_s);
    // A device stays with the login it registered under, or another client could take over
    // a terminal's identity and lock it out.
    if (!AccessStore(context.database())
             .registerDevice(context.deviceId(), f.text(u"api_login"),
                             f.text(u"application_type", QString()), f.text(u"app_ver", QString()),
                             context.now()))
        throw RequestError(ErrorCode::DeviceTaken,
                           u"Zařízení je registrováno pod jiným API loginem; uvolnit jej může "
                           u"správce serveru"_s);
    // Only reached after registerDevice accepted the device under this login.
    JsonValue result = answer::Ok();
    result.add(u"restaurant"_s, restaurantJson(*restaurant));
    addServerIdentity(result, context, restaurant);
    return result;
}

// Codes are short: a device that keeps guessing a user's code is made to wait.
JsonValue HandleLoginUser(RequestContext& context) {
    const JsonFields& f = context.fields();
    const int userId = f.integer(u"bar_user_id");
    const QString code = f.text(u"password");
    LoginGuard& guard = ProcessLoginGuard();
    // Checked before the code is looked up, so a waiting device and user pair gets no verdict on
    // its code. The wait rounds up to whole seconds: 1500 ms shows as "2 s", and any positive wait
    // shows at least 1 s.
    if (const qint64 wait = guard.waitMs(context.deviceId(), userId); wait > 0)
        throw RequestError(ErrorCode::LoginLocked,
                           u"Příliš mnoho nesprávných kódů, zkuste to znovu za "_s +
                               QString::number((wait + 999) / 1000) + u" s"_s);
    // Matched by id and code together. A list is returned, so several users sharing a code can be
    // detected.
    const std::vector<UserRow> users =
        AccessStore(context.database()).usersWithSecret(userId, code);
    // A code shared by two users names nobody.
    if (code.isEmpty() || users.size() != 1) {
        // failed returns the delay now imposed; only a positive one is logged, and delay / 1000
        // truncates to whole seconds.
        if (const qint64 delay = guard.failed(context.deviceId(), userId); delay > 0)
            ServerLog(u"Přihlašování uživatele "_s + QString::number(userId) + u" ze zařízení "_s +
                      LogSafe(context.deviceId(), 64) + u" ("_s + context.peer() +
                      u") pozastaveno na "_s + QString::number(delay / 1000) + u" s po "_s +
                      QString::number(LoginGuard::kFreeAttempts) +
                      u" nebo více nesprávných kódech"_s);
        // The same error for a wrong user and a wrong code, so the answer does not tell which one
        // was wrong.
        throw RequestError(ErrorCode::LoginFailed, u"Nesprávný uživatel nebo kód"_s);
    }
    // Reached only when exactly one user matched a non-empty code.
    guard.succeeded(context.deviceId(), userId);
    // The user's keys stand beside the status, as the terminal reads them.
    JsonValue result = answer::Ok();
    const JsonValue user = userJson(users.front());
    // The answer becomes the Ok keys followed by bar_user_id, name and is_manager at the top
    // level.
    for (const JsonMember& member : user.members())
        result.add(member.key.toString(), member.value);
    return result;
}

// Lists every user and adds the server identity, as HandleServerInfo does.
JsonValue HandleUsersList(RequestContext& context) {
    JsonValue users = JsonValue::array();
    for (const UserRow& user : AccessStore(context.database()).users())
        users.append(userJson(user));
    JsonValue result = answer::Ok();
    result.add(u"users"_s, std::move(users));
    addServerIdentity(result, context, CatalogueStore(context.database()).restaurant());
    return result;
}
