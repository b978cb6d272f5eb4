#include "app/CommandLine.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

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
        QStringList arguments{u"tavernica-server"_s,
                              u"--listen"_s,
                              u"127.0.0.1"_s,
                              u"--port"_s,
                              u"3333"_s,
                              u"--db"_s,
                              u"x.db"_s};
        arguments += c.arguments;
        QString message;
        bool help = false;
        const auto options = ParseCommandLine(arguments, &message, &help);
        ASSERT_EQ(options.has_value(), c.accepted) << arguments.join(u' ').toStdString();
        if (!options)
            continue;
        EXPECT_EQ(options->apiLogin, c.login);
        EXPECT_EQ(options->apiKey, c.key);
    }
}
