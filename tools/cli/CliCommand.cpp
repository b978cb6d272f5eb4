#include "cli/CliCommand.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestGeneric.h"
#include "core/NumberText.h"

#include <optional>
#include <vector>

namespace {

constexpr int kAgreed = 0;
constexpr int kRefused = 1;
constexpr int kNoExchange = 2;

const QString kUsage = QStringLiteral(
    "usage: tavernica-cli [--server ADDR] [--port N] [--login L --key K] [--hash H] METHOD "
    "[key=value ...]\n"
    "       tavernica-cli render-report FILE.fr3 [--var NAME=VALUE ...] [--rows DATASET=FILE.json "
    "...] "
    "--out OUT.pdf|OUT.png\n"
    "A value that starts with [ or { is sent as JSON; any other value as a text.\n");

struct Options {
    QString server = QStringLiteral("127.0.0.1");
    int port = 0;
    std::optional<QString> login;
    std::optional<QString> key;
    QString hash;
    QString method;
    std::vector<std::pair<QString, QString>> pairs;
};

// Fills the options; an error text when the command line is wrong.
QString Parse(const QStringList& aArguments, Options& aOptions) {
    aOptions.port = ClientAPI().GetPort();
    qsizetype i = 0;
    const auto value = [&](QString& aTarget) {
        if (++i >= aArguments.size())
            return false;
        aTarget = aArguments[i];
        return true;
    };
    for (; i < aArguments.size() && aArguments[i].startsWith(u"--"); ++i) {
        const QString& option = aArguments[i];
        QString text;
        if (!value(text))
            return QStringLiteral("missing value of ") + option;
        if (option == u"--server") {
            aOptions.server = text;
        } else if (option == u"--port") {
            if (!TryStrToInt(text, aOptions.port) || aOptions.port <= 0 || aOptions.port > 65535)
                return QStringLiteral("bad port ") + text;
        } else if (option == u"--login") {
            aOptions.login = text;
        } else if (option == u"--key") {
            aOptions.key = text;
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
        const qsizetype equals = aArguments[i].indexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("not key=value: ") + aArguments[i];
        aOptions.pairs.emplace_back(aArguments[i].left(equals), aArguments[i].mid(equals + 1));
    }
    return {};
}

} // namespace

int RunCli(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr) {
    Options options;
    if (const QString error = Parse(aArguments, options); !error.isEmpty()) {
        aErr << error << u'\n' << kUsage;
        return kNoExchange;
    }

    LoadApiAccess();
    if (options.login)
        GetApiAccess().Login = *options.login;
    if (options.key)
        GetApiAccess().Key = *options.key;
    const QString hash = options.hash;
    EnvelopeSources().RestaurantHash = [hash] { return hash; };
    ClientAPI().SetServerIP(options.server);
    ClientAPI().SetPort(options.port);

    TClientRequestGeneric request(options.method);
    for (const auto& [key, text] : options.pairs) {
        const bool nested = text.startsWith(u'[') || text.startsWith(u'{');
        const auto json = nested ? JsonValue::parse(text) : std::nullopt;
        if (nested && !json) {
            aErr << "not JSON: " << key << u'=' << text << u'\n';
            return kNoExchange;
        }
        request.Add(key, json ? *json : JsonValue::string(text));
    }

    const bool executed = request.Execute();
    if (!request.Response.Answer.isEmpty())
        aOut << request.Response.Answer << u'\n';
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
