/*
 * Turns the process arguments into ServerOptions, or into nothing with a message for the caller to
 * print. Options are declared on a QCommandLineParser, parsed once and then checked in turn. The
 * first value that fails ends the parse with its own message, so later options are not looked at.
 * A maintenance mode (--check, --release-device or --import) returns early and needs only --db,
 * while a normal run needs an address, a port and a database. Several values fall back to
 * environment variables when their option is absent, so a service can pass them without putting
 * them on a command line.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

std::optional<ServerOptions> ParseCommandLine(const QStringList& arguments, QString* message,
                                              bool* helpAsked) {
    *helpAsked = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Serverová aplikace pro terminály Tavernica Bar."_s);
    parser.addHelpOption();
    const QCommandLineOption listen(u"listen"_s, u"Adresa, na které server naslouchá."_s,
                                    u"ADDR"_s);
    const QCommandLineOption port(u"port"_s, u"Port pro požadavky (oznámení jdou na 3332)."_s,
                                  u"N"_s);
    const QCommandLineOption database(u"db"_s, u"Soubor databáze SQLite."_s, u"FILE"_s);
    const QCommandLineOption seed(u"seed"_s, u"Soubor JSON s výchozími daty prázdné databáze."_s,
                                  u"FILE"_s);
    const QCommandLineOption barVersion(
        u"bar-version"_s,
        u"Verze terminálů, kterou server nabízí k aktualizaci (výchozí: verze serveru)."_s, u"V"_s);
    const QCommandLineOption apiLogin(u"api-login"_s, u"Přijímaný API login terminálu."_s, u"L"_s);
    const QCommandLineOption apiKey(u"api-key"_s, u"Klíč k API loginu."_s, u"K"_s);
    const QCommandLineOption timeout(
        u"request-timeout"_s, u"Milisekundy na doručení požadavku (výchozí 10000)."_s, u"MS"_s);
    const QCommandLineOption callerMemory(
        u"caller-memory"_s,
        u"Sekundy, po které smí adresa s přijatým požadavkem odebírat oznámení (výchozí 900)."_s,
        u"S"_s);
    const QCommandLineOption readyFile(
        u"ready-file"_s, u"Soubor, který server zapíše, jakmile naslouchá."_s, u"FILE"_s);
    const QCommandLineOption loginDelay(
        u"login-delay"_s,
        u"Sekundy čekání po pěti nesprávných kódech uživatele ze zařízení; každý další "
        u"nesprávný je zdvojnásobí, nejvýše třicetkrát (výchozí 30)."_s,
        u"S"_s);
    const QCommandLineOption check(
        u"check"_s, u"Jen zkontroluje soubor databáze (PRAGMA quick_check) a skončí."_s);
    const QCommandLineOption importFile(
        u"import"_s,
        u"Nahraje restauraci (personál, místnosti a stoly, kategorie, produkty, sklad) ze souboru "
        u"JSON do prázdné databáze a skončí."_s,
        u"FILE"_s);
    const QCommandLineOption releaseDevice(
        u"release-device"_s,
        u"Uvolní registrované zařízení od jeho API loginu, aby se mohlo registrovat pod jiným, "
        u"a skončí."_s,
        u"ID"_s);
    const QCommandLineOption displayPort(
        u"display-port"_s,
        u"Port kuchyňských a barových displejů (stránky /kds/STANOVIŠTĚ); bez něj displeje "
        u"nejsou."_s,
        u"N"_s);
    const QCommandLineOption displayTimes(
        u"display-times"_s,
        u"Minuty, po kterých lístek stanoviště čeká dlouho a po kterých je pozdě (výchozí "
        u"bar=5/8, ostatní 10/15)."_s,
        u"STANOVIŠTĚ=M/M,…"_s);
    parser.addOptions({listen, port, database, seed, barVersion, apiLogin, apiKey, timeout,
                       callerMemory, loginDelay, check, releaseDevice, importFile, readyFile,
                       displayPort, displayTimes});

    // An unknown option, or an option given without its value, fails here, and errorText says
    // which.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return std::nullopt;
    }
    // addHelpOption registered --help under this name. Help wins over any bad value, since no
    // value has been checked yet.
    if (parser.isSet(u"help"_s)) {
        *helpAsked = true;
        *message = parser.helpText();
        return std::nullopt;
    }
    ServerOptions options;
    // Any of the three maintenance options skips the listening options entirely. If several are
    // given, all three fields are filled and choosing among them is left to the caller.
    if (parser.isSet(check) || parser.isSet(releaseDevice) || parser.isSet(importFile)) {
        options.checkOnly = parser.isSet(check);
        options.releaseDevice = parser.value(releaseDevice);
        options.importFile = parser.value(importFile);
        options.database = parser.value(database);
        if (options.database.isEmpty()) {
            *message = u"--db: zadejte soubor databáze"_s;
            return std::nullopt;
        }
        return options;
    }
    // An empty value or one that is not an IP address, such as a host name, fails setAddress, so
    // --listen is in effect required for a normal run.
    if (!options.listen.setAddress(parser.value(listen))) {
        *message = u"--listen: zadejte adresu IP"_s;
        return std::nullopt;
    }
    bool ok = false;
    // toUInt also fails on an absent option, whose text is empty. For example, --port 70000
    // converts but exceeds 65535 and is refused, and --port 0 is refused as well.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber == 0 || portNumber > 65535) {
        *message = u"--port: zadejte číslo portu 1–65535"_s;
        return std::nullopt;
    }
    options.port = static_cast<quint16>(portNumber);
    options.database = parser.value(database);
    if (options.database.isEmpty()) {
        *message = u"--db: zadejte soubor databáze"_s;
        return std::nullopt;
    }
    // Demo data only when asked for: a service names its seed in its environment, if any.
    options.seed =
        parser.isSet(seed) ? parser.value(seed) : qEnvironmentVariable("TAVERNICA_SERVER_SEED");
    options.barVersion = parser.isSet(barVersion) ? parser.value(barVersion)
                                                  : qEnvironmentVariable("TAVERNICA_BAR_VERSION");
    static const QRegularExpression versionForm(u"^[0-9]+(\\.[0-9]+){0,3}$"_s);
    if (!options.barVersion.isEmpty() && !versionForm.match(options.barVersion).hasMatch()) {
        *message = u"--bar-version: zadejte verzi ve tvaru 1.2.3"_s;
        return std::nullopt;
    }
    options.readyFile = parser.value(readyFile);
    // A service passes them through its environment: a command line is readable by every user.
    options.apiLogin = parser.isSet(apiLogin) ? parser.value(apiLogin)
                                              : qEnvironmentVariable("TAVERNICA_SERVER_API_LOGIN");
    options.apiKey = parser.isSet(apiKey) ? parser.value(apiKey)
                                          : qEnvironmentVariable("TAVERNICA_SERVER_API_KEY");
    // Login and key must both be present or both absent, whether they come from options or from
    // the environment. A login without a key, or a key without a login, is refused.
    if (options.apiLogin.isEmpty() != options.apiKey.isEmpty()) {
        *message = u"--api-login a --api-key se zadávají spolu"_s;
        return std::nullopt;
    }
    // Without the option, the default in ServerOptions stands. With it, zero, negative or
    // non-numeric values are refused, for example --request-timeout 0.
    if (parser.isSet(timeout)) {
        options.requestTimeoutMs = parser.value(timeout).toInt(&ok);
        if (!ok || options.requestTimeoutMs <= 0) {
            *message = u"--request-timeout: zadejte kladný počet milisekund"_s;
            return std::nullopt;
        }
    }
    if (parser.isSet(callerMemory)) {
        options.callerMemorySeconds = parser.value(callerMemory).toInt(&ok);
        if (!ok || options.callerMemorySeconds <= 0) {
            *message = u"--caller-memory: zadejte kladný počet sekund"_s;
            return std::nullopt;
        }
    }
    if (parser.isSet(loginDelay)) {
        options.loginDelaySeconds = parser.value(loginDelay).toInt(&ok);
        if (!ok || options.loginDelaySeconds <= 0) {
            *message = u"--login-delay: zadejte kladný počet sekund"_s;
            return std::nullopt;
        }
    }
    // A service sets it in its options file.
    const QString displayPortText = parser.isSet(displayPort)
                                        ? parser.value(displayPort)
                                        : qEnvironmentVariable("TAVERNICA_SERVER_DISPLAY_PORT");
    // Empty when neither the option nor the environment gives a value, which keeps displayPort at
    // 0: no displays.
    if (!displayPortText.isEmpty()) {
        const uint number = displayPortText.toUInt(&ok);
        // The display port may not equal the request port: --port 4000 --display-port 4000 is
        // refused.
        if (!ok || number == 0 || number > 65535 || number == portNumber) {
            *message = u"--display-port: zadejte jiné číslo portu 1–65535"_s;
            return std::nullopt;
        }
        options.displayPort = static_cast<quint16>(number);
    }
    if (parser.isSet(displayTimes)) {
        // Checked only when given. Stations without an entry get their limits from AgeLimitsOf
        // when used.
        const auto times = ParseAgeLimits(parser.value(displayTimes));
        if (!times) {
            *message =
                u"--display-times: zadejte např. bar=5/8,kitchen=10/15 (druhé číslo větší)"_s;
            return std::nullopt;
        }
        options.displayTimes = *times;
    }
    return options;
}
