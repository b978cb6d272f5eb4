/*
 * Turns the bytes of one request into an encoded answer. dispatch parses the text strictly and
 * turns every exception into a refusal, except KeyCheck. A KeyCheck is returned so the caller can
 * verify the key slowly and dispatch again with aKeyChecked set. run looks up the route, opens
 * that route's transaction before authorizing, runs the handler and commits. It then logs and
 * tells the listeners: accepted callers, the content of changed desks, and changed display
 * stations. authorize and checkCredentials both ask the process's remembered verified keys about
 * the stored hash read through AccessStore.
 */
#include "protocol/Dispatcher.h"

#include "ServerLog.h"
#include "core/Clock.h"
#include "handlers/AccessHandlers.h"
#include "handlers/CatalogueHandlers.h"
#include "handlers/ClosingHandlers.h"
#include "handlers/DeskContent.h"
#include "handlers/DeskHandlers.h"
#include "handlers/ItemHandlers.h"
#include "handlers/KitchenHandlers.h"
#include "handlers/OrderHandlers.h"
#include "handlers/TransferHandlers.h"
#include "net/RequestText.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "protocol/VerifiedKeys.h"
#include "storage/AccessStore.h"
#include "storage/Database.h"
#include "storage/DeskStore.h"

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed to authorize as aRegistering, so this method is let through before the device is
// registered.
const QString kRegisterClient = u"RegisterClient"_s;
// Which restaurant's server answers, asked before a terminal hands it its key.
const QString kServerInfo = u"ServerInfo"_s;
// The same text for an empty login and for a key that is not accepted, so the message does not
// reveal which part was wrong.
const QString kAccessDenied = u"Přístup zamítnut: neplatný API login nebo klíč"_s;
// Terminals send 43 characters.
constexpr int kMaxDeviceIdLength = 64;

// One entry per method: the handler to call and the kind of transaction opened for it before
// authorization.
struct Route {
    QStringView method;
    Handler handler;
    Transaction::Kind transaction; // Reading for methods that never write
};

// Searched linearly by findRoute; a method listed twice would always reach its first entry.
const Route kRoutes[] = {
    {u"RegisterClient", HandleRegisterClient, Transaction::Kind::Writing},
    {u"ServerInfo", HandleServerInfo, Transaction::Kind::Reading},
    {u"LoginUser", HandleLoginUser, Transaction::Kind::Reading},
    {u"UsersList", HandleUsersList, Transaction::Kind::Reading},
    {u"CategoriesList", HandleCategoriesList, Transaction::Kind::Reading},
    {u"ProductsList", HandleProductsList, Transaction::Kind::Reading},
    {u"CreateDesk", HandleCreateDesk, Transaction::Kind::Writing},
    {u"DeskByID", HandleDeskByID, Transaction::Kind::Reading},
    {u"Desks", HandleDesks, Transaction::Kind::Reading},
    {u"DeskStartup", HandleDeskStartup, Transaction::Kind::Writing},
    {u"CloseDesk", HandleCloseDesk, Transaction::Kind::Writing},
    {u"ListProductsInDesk", HandleListProductsInDesk, Transaction::Kind::Reading},
    {u"StornoProductInDesk", HandleStornoProductInDesk, Transaction::Kind::Writing},
    {u"TransferItems", HandleTransferItems, Transaction::Kind::Writing},
    {u"CreateOrderByDesk", HandleCreateOrderByDesk, Transaction::Kind::Writing},
    {u"StornoOrder", HandleStornoOrder, Transaction::Kind::Writing},
    {u"SumOrdersToByClose", HandleSumOrdersToByClose, Transaction::Kind::Reading},
    {u"CloseNewOrders", HandleCloseNewOrders, Transaction::Kind::Writing},
    {u"ListNotClosedOrders", HandleListNotClosedOrders, Transaction::Kind::Reading},
    {u"BonPrint", HandleBonPrint, Transaction::Kind::Writing},
    {u"Timeline", HandleTimeline, Transaction::Kind::Writing},
    {u"StockTakingList", HandleStockTakingList, Transaction::Kind::Reading},
    {u"StockTakingValues", HandleStockTakingValues, Transaction::Kind::Writing},
};

// Returns null for an empty or unknown method; run then still opens a Reading transaction so that
// authorization can read.
const Route* findRoute(const QString& method) {
    for (const Route& route : kRoutes)
        if (route.method == method)
            return &route;
    return nullptr;
}

} // namespace

Dispatcher::Dispatcher(Database& aDatabase, DeskNotifier aNotifier, CallerAccepted aAccepted)
    : fDatabase(aDatabase), fNotifier(std::move(aNotifier)), fAccepted(std::move(aAccepted)) {}

void Dispatcher::setDisplays(DisplayLive aLive, StationNotifier aNotifier) {
    fDisplayLive = std::move(aLive);
    fStationNotifier = std::move(aNotifier);
}

QByteArray Dispatcher::accessDenied() {
    return refusal(ErrorCode::AccessDenied, kAccessDenied);
}

QByteArray Dispatcher::refusal(ErrorCode code, const QString& message) {
    return answer::Encode(answer::Refusal(code, message));
}

Dispatched Dispatcher::dispatch(const QByteArray& requestBytes, const QString& aPeer,
                                bool aKeyChecked) {
    QString parseError;
    const std::optional<JsonValue> request =
        JsonValue::parse(StrictRequestText(QString::fromUtf8(requestBytes)), &parseError);
    if (!request) {
        ProcessRefusalLog().log(aPeer, u"Odmítnut požadavek z "_s + aPeer +
                                           u", který není JSON: "_s + LogSafe(parseError, 80));
        return {refusal(ErrorCode::MalformedRequest, u"Neplatný požadavek: text není JSON"_s), {}};
    }
    // run fills this only after the caller is authorized, so refusals raised before that log an
    // empty method.
    QString method;
    try {
        return {run(*request, aPeer, aKeyChecked, method), {}};
    } catch (const KeyCheck& check) {
        return {{}, check};
    } catch (const RequestError& error) {
        ProcessRefusalLog().log(aPeer, u"Odmítnuto "_s + LogSafe(method) + u" z "_s + aPeer +
                                           u": "_s + LogSafe(error.message(), 200));
        JsonValue answer = answer::Refusal(error.code(), error.message());
        // Extra members carried by the error are appended after status, error_code and
        // error_message.
        for (const JsonMember& member : error.details().members())
            answer.add(member.key.toString(), member.value);
        return {answer::Encode(answer), {}};
    } catch (const std::exception& error) {
        ServerLog(u"Chyba při "_s + LogSafe(method) + u": "_s +
                  LogSafe(QString::fromUtf8(error.what()), 200));
        return {refusal(ErrorCode::InternalError, u"Chyba serveru, požadavek nebyl proveden"_s),
                {}};
    }
}

// The caller is checked before anything it sent is looked at further: until then its method
// is neither logged nor answered.
QByteArray Dispatcher::run(const JsonValue& request, const QString& aPeer, bool aKeyChecked,
                           QString& method) {
    const JsonFields envelope(request);
    const QString sentMethod = envelope.text(u"method", QString());
    const Route* route = findRoute(sentMethod);
    // Opened before authorize, which reads the access store. Unknown methods get a Reading
    // transaction and are refused only after authorization.
    Transaction transaction(fDatabase, route ? route->transaction : Transaction::Kind::Reading);
    // ServerInfo is the one method answered without checking credentials.
    if (sentMethod != kServerInfo)
        authorize(request, sentMethod == kRegisterClient, aKeyChecked);
    method = sentMethod;
    if (method.isEmpty())
        throw RequestError(ErrorCode::MalformedRequest, u"Neplatný požadavek: chybí metoda"_s);
    if (!route)
        throw RequestError(ErrorCode::UnknownMethod, u"Neznámá metoda "_s + LogSafe(method));

    // What is written into a file that is no longer at its path is lost at the next start.
    const QString displaced = fDatabase.displacement();
    // Reading methods still run on a displaced database, and their answer carries the warning as
    // server_warning.
    if (!displaced.isEmpty() && route->transaction == Transaction::Kind::Writing)
        throw RequestError(ErrorCode::DatabaseDisplaced, displaced);

    // For ServerInfo, device_id was never checked by authorize, so it may be empty or longer than
    // 64 characters here.
    RequestContext context(request, fDatabase, envelope.text(u"device_id", QString()), aPeer,
                           Clock::Now());
    context.setDisplayLive(fDisplayLive);
    JsonValue result = route->handler(context);
    if (!displaced.isEmpty())
        result.add(u"server_warning"_s, displaced);
    // Encoded before the commit, so an answer that fails to encode throws and its changes are not
    // committed.
    const QByteArray answer = answer::Encode(result);
    transaction.commit();
    ServerLog(method + u" ze zařízení "_s + LogSafe(context.deviceId(), kMaxDeviceIdLength) +
              u": OK"_s);
    // A caller that showed no key does not count as one whose requests were accepted.
    if (fAccepted && method != kServerInfo)
        fAccepted(aPeer);
    // Notices go out only after the commit, so listeners never see content that could still be
    // rolled back.
    notify(context.changedDesks());
    if (fStationNotifier && !context.changedStations().isEmpty())
        fStationNotifier(context.changedStations());
    return answer;
}

// Every request carries the API login and key of its terminal; apart from the registration
// itself, the device must have been registered under that login.
// A key not remembered as verified is handed back for the slow check (thrown as a KeyCheck),
// unknown logins too, so that the time of a refusal tells nothing about which logins exist.
void Dispatcher::authorize(const JsonValue& request, bool aRegistering, bool aKeyChecked) const {
    const JsonFields envelope(request);
    const QString login = envelope.text(u"api_login", QString());
    const QString key = envelope.text(u"api_app_key", QString());
    const QString deviceId = envelope.text(u"device_id", QString());
    // An empty login is refused at once, before any store lookup.
    if (login.isEmpty())
        throw RequestError(ErrorCode::AccessDenied, kAccessDenied);
    const CallerAccess caller = AccessStore(fDatabase).callerAccess(login, deviceId);
    if (!ProcessVerifiedKeys().remembered(login, key, caller.keyHash)) {
        // Checked a moment ago and still not remembered: the stored key changed meanwhile.
        if (aKeyChecked)
            throw RequestError(ErrorCode::AccessDenied, kAccessDenied);
        // Carries the stored hash read in this transaction, so the slow check compares against the
        // same value that was just looked up.
        throw KeyCheck{login, key, caller.keyHash};
    }
    // The device checks come only after the key was accepted, so a caller without a valid key
    // learns nothing about devices.
    if (deviceId.isEmpty())
        throw RequestError(ErrorCode::DeviceNotRegistered,
                           u"Přístup zamítnut: chybí identifikátor zařízení"_s);
    if (deviceId.size() > kMaxDeviceIdLength)
        throw RequestError(ErrorCode::DeviceNotRegistered,
                           u"Přístup zamítnut: identifikátor zařízení je delší než "_s +
                               QString::number(kMaxDeviceIdLength) + u" znaků"_s);
    // RegisterClient passes here even while this device is not yet registered under the login.
    if (!aRegistering && !caller.deviceRegistered)
        throw RequestError(ErrorCode::DeviceNotRegistered,
                           u"Zařízení není registrováno, zaregistrujte jej znovu"_s);
}

// Makes the same key decision as authorize, but without a device and by returning instead of
// throwing. An empty login gives accepted false and no slow check, which is a plain refusal.
Dispatcher::CredentialsCheck Dispatcher::checkCredentials(const QString& login,
                                                          const QString& key) const {
    if (login.isEmpty())
        return {};
    const CallerAccess caller = AccessStore(fDatabase).callerAccess(login, QString());
    if (ProcessVerifiedKeys().remembered(login, key, caller.keyHash))
        return {true, std::nullopt};
    return {false, KeyCheck{login, key, caller.keyHash}};
}

// A notice that fails to build is dropped: the request itself is already done.
void Dispatcher::notify(const std::vector<int>& deskIds) {
    if (!fNotifier)
        return;
    // A desk changed several times in one request gets a single notice, and notices go out in
    // ascending id order.
    const std::set<int> unique(deskIds.begin(), deskIds.end());
    for (const int deskId : unique) {
        try {
            // A new store for each desk, so a failure on one desk still lets the following desks
            // be notified.
            const DeskStore store(fDatabase);
            const std::optional<DeskRow> desk = store.desk(deskId);
            // A desk that is no longer found is skipped without a notice.
            if (desk)
                fNotifier(deskId, answer::Encode(DeskContentAnswer(store, *desk, true)));
        } catch (const std::exception& error) {
            ServerLog(u"Oznámení o stolu se nepodařilo sestavit: "_s +
                      QString::fromUtf8(error.what()));
        }
    }
}
