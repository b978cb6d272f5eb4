#pragma once

#include "ScriptedPeer.h"
#include "TestSupport.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "core/Clock.h"
#include "core/Regional.h"
#include "data/JsonValue.h"
#include "platform/Cp1250.h"

#include <gtest/gtest.h>
#include <optional>

// A test that talks to a scripted peer on a loopback address of its test program, with a
// known identity in every envelope.
class ApiTest : public ::testing::Test {
protected:
    static constexpr quint16 kPeerPort = 3333;

    explicit ApiTest(const QString& aPeerAddress = QStringLiteral("127.0.0.31"))
        : fPeerAddress(aPeerAddress) {}

    void SetUp() override {
        ClientAPI().SetServerIP(fPeerAddress.toString());
        ClientAPI().SetPort(kPeerPort);
        GetApiAccess() = {QStringLiteral("bar1"), QStringLiteral("key1")};
        EnvelopeSources().DeviceID = [] { return QStringLiteral("DEV-1"); };
        EnvelopeSources().RestaurantHash = [] { return QStringLiteral("H-1"); };
    }
    void TearDown() override {
        Clock::Reset();
        SetRegional(RegionalSettings::czech());
    }

    // Serves the given answers in order, one per connection.
    void Answer(std::initializer_list<QString> answers) {
        std::vector<ScriptedPeer::Answer> script;
        for (const QString& answer : answers)
            script.push_back(ScriptedPeer::Whole(cp1250::encode(answer)));
        fPeer.emplace(fPeerAddress, kPeerPort, std::move(script));
    }
    // The request the peer received at that position, parsed.
    JsonValue Request(size_t index = 0) {
        fPeer->Finish();
        const auto requests = fPeer->Requests();
        EXPECT_GT(requests.size(), index);
        if (requests.size() <= index)
            return {};
        const auto value = JsonValue::parse(QString::fromUtf8(requests[index]));
        EXPECT_TRUE(value) << requests[index].toStdString();
        return value ? *value : JsonValue();
    }
    // The keys of an object, in order.
    static QStringList Keys(const JsonValue& object) {
        QStringList keys;
        for (const auto& member : object.members())
            keys << member.key.toString();
        return keys;
    }
    int LogCount(const QString& text) const { return int(ReadLogLines().filter(text).size()); }

    const QHostAddress fPeerAddress;
    ScopedWorkDir fDir;
    std::optional<ScriptedPeer> fPeer;
};

inline const QStringList kStandardEnvelope = {
    QStringLiteral("api_login"), QStringLiteral("api_app_key"), QStringLiteral("device_id"),
    QStringLiteral("method"),    QStringLiteral("hash"),        QStringLiteral("application_type"),
    QStringLiteral("app_ver")};
