#include "ServerLog.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString request(const QString& key, const QString& deviceId, const QString& method) {
    return u"{\"api_login\":\"demo\",\"api_app_key\":\""_s + key + u"\",\"device_id\":\""_s +
           deviceId + u"\",\"method\":\""_s + method + u"\"}"_s;
}

} // namespace

TEST(ServerPeerText, LogSafeEscapesAndCuts) {
    EXPECT_EQ(LogSafe(u"Desks"), u"Desks"_s);
    EXPECT_EQ(LogSafe(u"a\nb\r\tc\\"), u"a\\nb\\r\\tc\\\\"_s);
    EXPECT_EQ(LogSafe(u"x\u0007\u2028y"), u"x\\u0007\\u2028y"_s);
    EXPECT_EQ(LogSafe(QString(100, u'a'), 10), QString(10, u'a') + u"… (100 znaků)"_s);
}

// Nothing a peer sends reaches the log or the answer unchecked: not before its key is
// checked, never with its line breaks, never more than a few dozen characters of it.
TEST(ServerPeerText, WhatAPeerSendsIsEchoedOnlyAfterItsKeyAndOnlyShortAndEscaped) {
    TestServer server;
    server.registerDevice();
    const QString forged = u"X\n2030-01-01T00:00:00.000 Podvržený řádek"_s + QString(200000, u'A');

    const JsonValue stranger = server.send(request(u"wrong-key"_s, u"TEST-DEVICE"_s, forged));
    EXPECT_EQ(At(stranger, u"error_code"_s), u"1010"_s);
    EXPECT_FALSE(stranger.toJson().contains(u"Podvržený"_s));

    const JsonValue known = server.send(request(u"demo-key"_s, u"TEST-DEVICE"_s, forged));
    EXPECT_EQ(At(known, u"error_code"_s), u"1004"_s);
    const QString message = At(known, u"error_message"_s);
    EXPECT_LT(message.size(), 120);
    EXPECT_FALSE(message.contains(u'\n'));

    // Device ids are at most 64 characters, whatever the method.
    for (const QString& method : {u"RegisterClient"_s, u"Desks"_s}) {
        const JsonValue tooLong = server.send(request(u"demo-key"_s, QString(65, u'D'), method));
        EXPECT_EQ(At(tooLong, u"error_code"_s), u"1011"_s) << method.toStdString();
    }
    EXPECT_EQ(At(server.send(request(u"demo-key"_s, QString(64, u'D'), u"RegisterClient"_s)),
                 u"status"_s),
              u"true"_s);

    ASSERT_TRUE(server.terminate());
    const QString log = server.output();
    EXPECT_FALSE(log.contains(u"\n2030-01-01"_s));
    EXPECT_LT(log.size(), 20000);
}

TEST(ServerPeerText, RefusalsOfOneAddressFillAFewLogLinesASecond) {
    TestServer server;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < 60; ++i)
        server.send(request(u"wrong-key"_s, u"TEST-DEVICE"_s, u"Desks"_s));
    QThread::msleep(1100);
    server.send(request(u"wrong-key"_s, u"TEST-DEVICE"_s, u"Desks"_s));
    // The seconds the refusals fell into, counting the ones begun at either end.
    const qint64 seconds = elapsed.elapsed() / 1000 + 2;
    ASSERT_TRUE(server.terminate());
    const QString log = server.output();
    ASSERT_LT(seconds * RefusalLog::kLinesPerSecond, 61);
    EXPECT_LE(log.count(u"Odmítnuto"_s), seconds * RefusalLog::kLinesPerSecond);
    EXPECT_TRUE(log.contains(u"nezapsáno dalších"_s));
}
