#include "app/CommandLine.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A server on a given address, port and database, with the arguments of the case after them.
std::optional<ServerOptions> Parse(const QStringList& aArguments) {
    QString message;
    bool help = false;
    return ParseCommandLine(QStringList{u"tavernica-server"_s, u"--listen"_s, u"127.0.0.1"_s,
                                        u"--port"_s, u"3333"_s, u"--db"_s, u"x.db"_s} +
                                aArguments,
                            &message, &help);
}

} // namespace

// The service's key comes from the environment; a command line given by hand still wins, and a
// login without its key is refused wherever each comes from.
TEST(ServerCommandLine, ApiAccessFromTheEnvironmentUnlessGiven) {
    struct Case {
        QString envLogin, envKey;
        QStringList arguments;
        bool accepted;
        QString login, key;
    };
    const Case cases[] = {
        {u"bar"_s, u"s3cret"_s, {}, true, u"bar"_s, u"s3cret"_s},
        {u"bar"_s,
         u"s3cret"_s,
         {u"--api-login"_s, u"cli"_s, u"--api-key"_s, u"k2"_s},
         true,
         u"cli"_s,
         u"k2"_s},
        {{}, {}, {}, true, {}, {}},
        {u"bar"_s, {}, {}, false, {}, {}},
        {{}, u"s3cret"_s, {}, false, {}, {}},
        {{}, u"s3cret"_s, {u"--api-login"_s, u"cli"_s}, true, u"cli"_s, u"s3cret"_s},
    };
    for (const Case& c : cases) {
        ScopedEnv login("TAVERNICA_SERVER_API_LOGIN", c.envLogin);
        ScopedEnv key("TAVERNICA_SERVER_API_KEY", c.envKey);
        const auto options = Parse(c.arguments);
        ASSERT_EQ(options.has_value(), c.accepted) << c.arguments.join(u' ').toStdString();
        if (!options)
            continue;
        EXPECT_EQ(options->apiLogin, c.login);
        EXPECT_EQ(options->apiKey, c.key);
    }
}

// The displays' port: off unless given, by hand or by the service's options; never the
// request port, and minutes of age limits the waiting one below the late one.
TEST(ServerCommandLine, TheDisplaysPortAndTheirAgeLimits) {
    struct Case {
        QString env;
        QStringList arguments;
        bool accepted;
        quint16 port;
    };
    const Case cases[] = {
        {{}, {}, true, 0},
        {u"8080"_s, {}, true, 8080},
        {u"8080"_s, {u"--display-port"_s, u"8081"_s}, true, 8081},
        {{}, {u"--display-port"_s, u"3333"_s}, false, 0},
        {u"http"_s, {}, false, 0},
        {{}, {u"--display-port"_s, u"70000"_s}, false, 0},
        {{},
         {u"--display-port"_s, u"8080"_s, u"--display-times"_s, u"bar=3/6,grill=20/30"_s},
         true,
         8080},
        {{}, {u"--display-times"_s, u"bar=6/3"_s}, false, 0},
        {{}, {u"--display-times"_s, u"Bar=3/6"_s}, false, 0},
        {{}, {u"--display-times"_s, u"bar=3"_s}, false, 0},
    };
    for (const Case& c : cases) {
        ScopedEnv port("TAVERNICA_SERVER_DISPLAY_PORT", c.env);
        const auto options = Parse(c.arguments);
        ASSERT_EQ(options.has_value(), c.accepted) << c.arguments.join(u' ').toStdString();
        if (!options)
            continue;
        EXPECT_EQ(options->displayPort, c.port) << c.arguments.join(u' ').toStdString();
    }
    ScopedEnv none("TAVERNICA_SERVER_DISPLAY_PORT", {});
    const auto options = Parse({u"--display-times"_s, u"bar=3/6,grill=20/30"_s});
    ASSERT_TRUE(options);
    EXPECT_EQ(AgeLimitsOf(u"bar"_s, options->displayTimes).lateMinutes, 6);
    EXPECT_EQ(AgeLimitsOf(u"grill"_s, options->displayTimes).warnMinutes, 20);
    EXPECT_EQ(AgeLimitsOf(u"kitchen"_s, options->displayTimes).lateMinutes, 15);
    EXPECT_EQ(AgeLimitsOf(u"bar"_s, {}).warnMinutes, 5);
}
