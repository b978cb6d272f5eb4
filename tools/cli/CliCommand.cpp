/*
 * Turns a command line into one request to the server, or hands keygen and sign to their own
 * runners. Parse fills Options from the leading dash options, the method name and key=value pairs,
 * and ReadKey picks the API key from a file or the environment. RunCli then loads the stored API
 * access and lays the overrides over it. It builds and executes the request and maps the outcome
 * to exit code 0, 1 or 2. Help appends the method table to the usage text.
 */
#include "cli/CliCommand.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestGeneric.h"
#include "cli/UpdateKeys.h"
#include "core/NumberText.h"

#include <QFile>
#include <optional>
#include <vector>

namespace {

// Exit codes: the server agreed, it refused, or no exchange took place, which also covers a wrong
// command line, an unreadable key file or bad JSON.
constexpr int kAgreed = 0;
constexpr int kRefused = 1;
constexpr int kNoExchange = 2;

const QString kUsage = QStringLiteral(
    "usage: tavernica-cli [--server ADDR] [--port N] [--login L] [--key-file FILE] [--hash H] "
    "METHOD [key=value ...]\n"
    "       tavernica-cli render-report FILE.fr3 [--var NAME=VALUE ...] [--rows DATASET=FILE.json "
    "...] "
    "--out OUT.pdf|OUT.png\n"
    "       tavernica-cli printers | print-test PRINTER [--queue FOLDER] [--wait SECONDS]\n"
    "       tavernica-cli print-queue --queue FOLDER [--wait SECONDS]\n"
    "       tavernica-cli keygen [--out PREFIX]      (update signing keys PREFIX.key, PREFIX.pub)\n"
    "       tavernica-cli sign --key-file SECRET.key FILE...  (writes FILE.sig)\n"
    "       tavernica-cli --help\n"
    "--log, before all else, keeps a log of the run in the log folder (see the README).\n"
    "A value that starts with [ or { is sent as JSON; any other value as a text.\n"
    "The API login and key are the terminal's, from the machine store (TAVERNICA_MACHINE_STORE).\n"
    "--login replaces the login; the key is taken from --key-file FILE, else from the\n"
    "environment variable TAVERNICA_API_KEY, never from the command line.\n");

// The methods the server answers, in the order a terminal meets them.
const char* const kMethods[][2] = {
    {"RegisterClient", "registers this device under the API login (a new device does this first)"},
    {"LoginUser", "signs a user in: id and password, or the code or chip alone"},
    {"UsersList", "the users"},
    {"CategoriesList", "the product categories"},
    {"ProductsList", "the products"},
    {"CreateDesk", "opens a desk by name (or gives the open one): name, created_by"},
    {"DeskByID", "one desk: id"},
    {"Desks", "the open desks"},
    {"DeskStartup", "the start-up desk: startup=1"},
    {"CloseDesk", "replaces a desk's content: id, items, discounts, note, user_id"},
    {"ListProductsInDesk", "a desk's items, discounts and note: desk_id"},
    {"StornoProductInDesk", "cancels units of an item: desk_id, order_item_id, user_id, count, "
                            "price, to_warehouse"},
    {"CreateOrderByDesk", "pays a desk: desk_id, order_type, payment_method, note, created_by"},
    {"StornoOrder", "cancels a paid order"},
    {"SumOrdersToByClose", "the sums of the day not yet closed"},
    {"CloseNewOrders", "closes the day"},
    {"ListNotClosedOrders", "the orders not yet closed"},
    {"BonPrint", "keeps a kitchen ticket: desk_id, data"},
    {"Timeline", "keeps activity entries"},
    {"StockTakingList", "the stock items to count"},
    {"StockTakingValues", "keeps counted stock values"},
};

QString Help() {
    QString text = kUsage + QStringLiteral("\nmethods:\n");
    // A negative field width left-aligns, so each name is padded on the right to 20 characters;
    // "UsersList" gets 11 spaces before its description.
    for (const auto& [name, what] : kMethods)
        text += QStringLiteral("  %1 %2\n")
                    .arg(QString::fromLatin1(name), -20)
                    .arg(QString::fromUtf8(what));
    text += QStringLiteral("\nA device the server does not know yet is refused until it has sent "
                           "RegisterClient:\n  tavernica-cli --server ADDR RegisterClient\n");
    return text;
}

constexpr const char* kKeyVariable = "TAVERNICA_API_KEY";

struct Options {
    QString server = QStringLiteral("127.0.0.1");
    int port = 0;
    std::optional<QString> login;
    std::optional<QString> keyFile;
    QString hash;
    bool help = false;
    QString method;
    std::vector<std::pair<QString, QString>> pairs;
};

// Fills the options; an error text when the command line is wrong.
QString Parse(const QStringList& aArguments, Options& aOptions) {
    // The default port comes from the client, so a run without --port keeps it.
    aOptions.port = ClientAPI().GetPort();
    qsizetype i = 0;
    // Moves i onto the option's value; returns false when the option is the last argument.
    const auto value = [&](QString& aTarget) {
        if (++i >= aArguments.size())
            return false;
        aTarget = aArguments[i];
        return true;
    };
    // Options end at the first argument that does not start with '-', and that argument is taken
    // as the method. So "Desks --port 1" treats "--port" as a pair and fails with "not key=value".
    for (; i < aArguments.size() && aArguments[i].startsWith(u"-"); ++i) {
        const QString& option = aArguments[i];
        // Help wins over everything after it, even arguments that would fail to parse.
        if (option == u"--help" || option == u"-h") {
            aOptions.help = true;
            return {};
        }
        // Every user of the machine can read a process's command line.
        if (option == u"--key" || option.startsWith(u"--key="))
            return QStringLiteral("--key is not accepted: a key on the command line is visible "
                                  "to every user of the machine; use --key-file FILE or the "
                                  "environment variable ") +
                   QString::fromLatin1(kKeyVariable) +
                   QStringLiteral(", or leave the key in the machine store");
        QString text;
        if (!value(text))
            return QStringLiteral("missing value of ") + option;
        if (option == u"--server") {
            aOptions.server = text;
        } else if (option == u"--port") {
            // The port must lie in 1..65535; "0", "70000" or a non-number gives "bad port".
            if (!TryStrToInt(text, aOptions.port) || aOptions.port <= 0 || aOptions.port > 65535)
                return QStringLiteral("bad port ") + text;
        } else if (option == u"--login") {
            aOptions.login = text;
        } else if (option == u"--key-file") {
            aOptions.keyFile = text;
        } else if (option == u"--hash") {
            aOptions.hash = text;
        } else {
            return QStringLiteral("unknown option ") + option;
        }
    }
    if (i >= aArguments.size())
        return QStringLiteral("no method given");
    aOptions.method = aArguments[i++];
    for (; i < aArguments.size(); ++i) {
        // Splits at the first '=': "note=a=b" gives key "note" and value "a=b", and "note=" gives
        // an empty value. "=x" (equals at 0) and "x" (no equals, -1) are refused.
        const qsizetype equals = aArguments[i].indexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("not key=value: ") + aArguments[i];
        aOptions.pairs.emplace_back(aArguments[i].left(equals), aArguments[i].mid(equals + 1));
    }
    return {};
}

// The key from the file or the environment when one is given; an error text when the file
// cannot be read or holds no key.
QString ReadKey(const Options& aOptions, std::optional<QString>& aKey) {
    // The file takes precedence over the variable; with neither, aKey stays empty and RunCli keeps
    // the machine store's key.
    if (aOptions.keyFile) {
        QFile file(*aOptions.keyFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the key file ") + *aOptions.keyFile + u": " +
                   file.errorString();
        // The first line; editors add a line break at the end.
        const QString key = QString::fromUtf8(file.readLine()).trimmed();
        if (key.isEmpty())
            return QStringLiteral("the key file ") + *aOptions.keyFile + u" holds no key";
        aKey = key;
    } else if (const QString key = qEnvironmentVariable(kKeyVariable); !key.isEmpty()) {
        aKey = key;
    }
    return {};
}

} // namespace

int RunCli(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr) {
    // keygen and sign are recognised only as the very first argument, before any option parsing,
    // and never reach the server.
    if (!aArguments.isEmpty() && aArguments[0] == u"keygen")
        return RunKeygen(aArguments.mid(1), aOut, aErr);
    if (!aArguments.isEmpty() && aArguments[0] == u"sign")
        return RunSign(aArguments.mid(1), aOut, aErr);
    Options options;
    if (const QString error = Parse(aArguments, options); !error.isEmpty()) {
        aErr << error << u'\n' << kUsage;
        return kNoExchange;
    }
    if (options.help) {
        aOut << Help();
        return kAgreed;
    }
    std::optional<QString> key;
    if (const QString error = ReadKey(options, key); !error.isEmpty()) {
        aErr << error << u'\n';
        return kNoExchange;
    }

    // The stored access is loaded first, so --login and the key that was read overwrite it rather
    // than being overwritten by it.
    LoadApiAccess();
    if (options.login)
        GetApiAccess().Login = *options.login;
    if (key)
        GetApiAccess().Key = *key;
    const QString hash = options.hash;
    // The lambda keeps its own copy of the hash rather than a reference into options, which ends
    // with this call.
    EnvelopeSources().RestaurantHash = [hash] { return hash; };
    ClientAPI().SetServerIP(options.server);
    ClientAPI().SetPort(options.port);

    TClientRequestGeneric request(options.method);
    for (const auto& [key, text] : options.pairs) {
        // A value opening with [ or { must parse as JSON, or the run stops with exit 2 before any
        // request is sent. Every other value goes as a JSON string, so "count=3" sends the text
        // "3".
        const bool nested = text.startsWith(u'[') || text.startsWith(u'{');
        const auto json = nested ? JsonValue::parse(text) : std::nullopt;
        if (nested && !json) {
            aErr << "not JSON: " << key << u'=' << text << u'\n';
            return kNoExchange;
        }
        request.Add(key, json ? *json : JsonValue::string(text));
    }

    const bool executed = request.Execute();
    // Any answer text is printed, whether the server agreed or not.
    if (!request.Response.Answer.isEmpty())
        aOut << request.Response.Answer << u'\n';
    // Only a failed execution that brought no answer at all counts as no exchange; a failure that
    // still returned an answer is judged by its status.
    if (!executed && request.Response.Answer.isEmpty()) {
        aErr << "no answer from " << options.server << u':' << options.port << u'\n';
        return kNoExchange;
    }
    if (request.Response.Status)
        return kAgreed;
    aErr << (request.Response.ErrorMessage.isEmpty() ? QStringLiteral("refused")
                                                     : request.Response.ErrorMessage)
         << u'\n';
    return kRefused;
}
